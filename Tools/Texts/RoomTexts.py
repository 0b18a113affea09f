"""The labels of the start menus' waiting room, its team slots, the
game-start countdown and the leaving of a game: (label, French, English).
Read by MakeTexts.py, which appends those it does not hold yet."""

LABELS = [
    ("MATCHDURATION", "Durée d'une manche", "Round duration"),
    ("PLAYERS", "Joueurs", "Players"),
    ("NBRMANCHE", "Manches", "Rounds"),
    ("GAMETYPE", "Type de partie", "Game type"),
    ("ROUNDDURATION_INFINITE", "Illimitée", "Unlimited"),
    ("Free", "Libre", "Free"),
    ("Contest", "Compétition", "Contest"),
    ("TeamFree", "Libre par équipes", "Team free"),
    ("TeamContest", "Compétition par équipes", "Team contest"),
    ("Unknown", "Inconnu", "Unknown"),
    ("KICKPLAYER", "Exclure ce joueur de la partie", "Remove this player from the game"),
    ("KICK", "Exclure", "Kick"),
    ("CHANGETEAM", "Passer dans l'autre équipe", "Move to the other team"),
    ("CHANGETEAM_SHORT", "Équipe", "Team"),
    ("READY", "Prêt", "Ready"),
    ("LAUNCH", "Lancer", "Launch"),
    ("QUITGAME", "Quitter la partie", "Quit the game"),
    ("GAME_WILL_START_IN", "La partie commence dans", "The game starts in"),
    ("GAME_START_DESC", "Préparez-vous : le chargement suit.", "Get ready: the loading follows."),
    ("TITLE_START_GAME", "Lancement", "Launching"),
    ("TEXT_START_GAME", "Le serveur lance la partie...", "The server starts the game..."),
    ("TITLE_OWNED", "Exclu", "Removed"),
    ("TEXT_OWNED", "L'hôte vous a exclu de la partie.", "The host removed you from the game."),
    ("TITLE_WAITINVITEDPLAYERS", "Invitations en attente", "Invitations pending"),
    ("TEXT_WAITINVITEDPLAYERS", "Des joueurs invités n'ont pas encore répondu.",
     "Some invited players have not answered yet."),
    ("TITLE_WAITJOINPLAYER", "Joueurs attendus", "Players awaited"),
    ("TEXT_WAITJOINPLAYER", "Tout votre groupe n'a pas encore rejoint la partie.",
     "Your whole group has not joined the game yet."),
    ("TITLE_GAMENOTFOUND", "Partie introuvable", "Game not found"),
    ("TEXT_GAMENOTFOUND", "Cette partie n'existe plus.", "This game no longer exists."),
    ("TITLE_NOTGAMEOWNER", "Action refusée", "Action refused"),
    ("TEXT_NOTGAMEOWNER", "Seul l'hôte de la partie peut le faire.", "Only the game's host may do that."),
    ("TITLE_HELP_HOST", "Votre partie", "Your game"),
    ("HELP_HOST", "Attendez que chacun soit prêt, puis lancez la partie.",
     "Wait until everybody is ready, then launch the game."),
    ("TITLE_HELP_TEAM", "Salle d'attente", "Waiting room"),
    ("HELP_TEAM", "Choisissez votre équipe et cochez Prêt.", "Choose your team and tick Ready."),
]

FORMATTED = [
    ("PING_WARNING", "Votre ping avec l'hôte est élevé ($PING ms).", "Your ping with the host is high ($PING ms)."),
]
