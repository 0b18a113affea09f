"""The labels of the lobby's join-game screen, its filters and rows, the
joining and game-creation boxes and the levels' descriptions:
(label, French, English). Read by MakeTexts.py, which appends those it does
not hold yet; FORMATTED holds the texts with parameters."""

# The lobby name tables, with their French and English words.
GAME_MODES = [("OneChestForAll", "Un coffre pour tous", "One chest for all"),
              ("CaptureTheTreasure", "Capture du trésor", "Capture the treasure"),
              ("TimeTrial", "Contre la montre", "Time trial")]
GAME_TYPES = [("Free", "Libre", "Free"), ("Contest", "Compétition", "Contest"),
              ("TeamFree", "Équipe libre", "Team free"), ("TeamContest", "Compétition d'équipes", "Team contest")]
SKINS = [("Pirate_Cave", "Grotte des pirates", "Pirates' cave"), ("Dracula", "Dracula", "Dracula"),
         ("Egypt", "Égypte", "Egypt")]
ANY = ("Unknown", "Tous", "Any")
UNSET = ("Unknown", "Inconnu", "Unknown")
OFFICIAL = [("Official", "Officiel", "Official"), ("NonOfficial", "Non officiel", "Unofficial"),
            ("No-Infos", "Sans information", "No information")]

LEVEL_DESCRIPTIONS = [
    ("Demo_Tokyo", "Deux salles et un couloir fermé d'une porte.", "Two rooms and a corridor behind a door."),
    ("Arena_Egypt", "Les salles du désert, pour trois par équipe.", "The desert rooms, for three a side."),
    ("L2P_Solo", "Apprenez à jouer seul, pas à pas.", "Learn to play alone, step by step."),
]

LABELS = [
    ("FINDGAME", "Trouver une partie", "Find a game"),
    ("SEARCH", "Chercher", "Search"),
    ("MAPNAME", "Nom", "Name"),
    ("MAP", "Carte", "Map"),
    ("GAMEMODE", "Mode de jeu", "Game mode"),
    ("SKIN", "Décor", "Setting"),
    ("GAMETYPE", "Type de partie", "Game type"),
    ("FULL", "Joueurs", "Players"),
    ("ROUNDS", "Manches", "Rounds"),
    ("DIFFICULTY", "Difficulté", "Difficulty"),
    ("ADVISE", "Conseillé", "Advised"),
    ("MAXPLAYERs", "Joueurs au plus", "Players at most"),
    ("SHOWFULL", "Montrer les parties pleines", "Show full games"),
    ("PRIVATE", "Parties privées", "Private games"),
    ("JOINGAME", "Rejoindre", "Join"),
    ("GO", "Chercher", "Search"),
    ("MAPUSERNAME", "Le joueur qui a créé la partie", "The player who made the game"),
    ("MAPMODE", "Le mode de jeu de la carte", "The map's game mode"),
    ("MAPSKIN", "Le décor de la carte", "The map's setting"),
    ("MAPTYPE", "Le type de la partie", "The game's type"),
    ("MAPFULL", "Joueurs présents et places", "Players in and places"),
    ("MAPROUNDS", "Manches, ou partie privée", "Rounds, or a private game"),
    ("MAPDIFFICULTY", "La difficulté de la carte", "The map's difficulty"),
    ("MAPADVISE", "La taille d'équipe conseillée", "The advised team size"),
    ("TITLE_WrongVersion", "Version différente", "Another version"),
    ("TEXT_WrongVersion", "Cette partie a été créée par une autre version du jeu ou d'autres données.",
     "This game was made by another version of the game or other game data."),
    ("TITLE_JOINMATCHLOADING", "Connexion à la partie", "Joining the game"),
    ("TEXT_JOINMATCHLOADING", "Demande de participation en cours...", "Asking to take part..."),
    ("TITLE_CREATEMATCHLOADING", "Création de la partie", "Making the game"),
    ("TEXT_CREATEMATCHLOADING", "Création de la partie en cours...", "The game is being made..."),
    ("TITLE_START_GAME", "Lancement", "Launching"),
    ("TEXT_START_GAME", "Le serveur lance la partie...", "The server starts the game..."),
    ("TITLE_HELP_JOIN", "Trouver une partie", "Find a game"),
    ("HELP_JOIN", "Choisissez une partie dans la liste, puis Rejoindre. Les filtres trient la liste.",
     "Choose a game in the list, then Join. The filters sort the list."),
    ("TITLE_GAMEFULL", "Partie pleine", "Game full"),
    ("TEXT_GAMEFULL", "Cette partie n'a plus de place.", "This game has no place left."),
    ("TITLE_GAMENOTFOUND", "Partie introuvable", "Game not found"),
    ("TEXT_GAMENOTFOUND", "Cette partie n'existe plus.", "This game no longer exists."),
    ("TITLE_GAMESTARTED", "Partie commencée", "Game started"),
    ("TEXT_GAMESTARTED", "Cette partie a déjà commencé.", "This game has already started."),
    ("CREATE", "Créer", "Create"),
    ("TYPEMAP", "Type de carte", "Map type"),
    ("AWARDS", "Récompenses", "Awards"),
    ("CREATOR", "Auteur", "Author"),
    ("DATE", "Date", "Date"),
    ("DUREEMANCHE", "Durée d'une manche", "Round length"),
    ("NBRMANCHE", "Manches", "Rounds"),
    ("ROUNDDURATION_INFINITE", "Illimitée", "Unlimited"),
    ("MUST_SELECT_MAP_TITLE", "Aucune carte", "No map"),
    ("MUST_SELECT_MAP_DESC", "Choisissez d'abord une carte dans la liste.", "Choose a map in the list first."),
    ("TITLE_HELP_CREATEGAME", "Créer une partie", "Make a game"),
    ("HELP_CREATEGAME", "Choisissez une carte et les réglages, puis Créer.",
     "Choose a map and the settings, then Create."),
] + [("JOINGAME_" + key, french, english) for key, french, english in GAME_MODES + GAME_TYPES + SKINS + [ANY]] \
  + [("CREATEGAME_" + key, french, english)
     for key, french, english in GAME_MODES + GAME_TYPES + SKINS + OFFICIAL + [UNSET]] \
  + [(level + "_MapDescription", french, english) for level, french, english in LEVEL_DESCRIPTIONS]

FORMATTED = [
    ("NB_GAMES", "$NbGames parties trouvées", "$NbGames games found"),
    ("NB_GAME", "$NbGames partie trouvée", "$NbGames game found"),
    ("MAPCREATIONDATE", "$Day/$Month/$Year", "$Month/$Day/$Year"),
]
