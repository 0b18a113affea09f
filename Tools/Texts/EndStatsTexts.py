"""The labels of the end-of-game statistics screen, the replays screen and
its save pop-up: (label, French, English). Read by MakeTexts.py, which
appends those it does not hold yet."""

# The statistics the screen shows, by the lower-case name of the match's table.
STATISTICS = [
    ("distcarried", "Trajet du trésor", "Treasure distance"),
    ("distwalk", "Chemin parcouru", "Distance walked"),
    ("firsttreasure", "Premier au trésor", "First to treasure"), ("cratedestroy", "Caisses brisées", "Crates broken"),
    ("critic", "Coups critiques", "Critical hits"), ("fumble", "Maladresses", "Fumbles"),
    ("cowreceive", "Vaches reçues", "Cows received"), ("herokilled", "Héros tués", "Heroes killed"),
    ("death", "Morts", "Deaths"), ("durationcarried", "Trésor porté", "Treasure carried"),
    ("dooropen", "Portes ouvertes", "Doors opened"), ("doorclosed", "Portes fermées", "Doors closed"),
    ("consecutivekill", "Victimes d'affilée", "Kills in a row"),
    ("consecutivedead", "Morts d'affilée", "Deaths in a row"), ("lovegain", "Amour gagné", "Love gained"),
    ("lovelose", "Amour perdu", "Love lost"), ("sleep", "Sommes", "Naps"), ("bosskill", "Boss tués", "Bosses killed"),
    ("minibosskill", "Gardiens tués", "Guardians killed"), ("patrolkill", "Patrouilles tuées", "Patrols killed"),
    ("healgiven", "Soins donnés", "Healing given"), ("damagegiven", "Dégâts infligés", "Damage dealt"),
    ("taketreasure", "Trésors pris", "Treasures taken"), ("throwtreasure", "Trésors lancés", "Treasures thrown"),
]

LABELS = [
    ("PARTYSTATS", "Statistiques de la partie", "Game statistics"),
    ("STATS", "Statistiques", "Statistics"),
    ("GIVEAWARD", "Récompenser", "Give an award"),
    ("SAVEREPLAY", "Garder le replay", "Keep the replay"),
    ("SAVEREPLAY_VALID", "Garder", "Keep"),
    ("ADDTOFAV", "Ajouter aux favoris", "Add to favourites"),
    ("BACKMENU", "Retour au menu", "Back to the menu"),
    ("WAITINGSERVERINFO", "En attente du serveur...", "Waiting for the server..."),
    ("TITLE_WAITSTATS", "Statistiques", "Statistics"),
    ("TEXT_WAITSTATS", "Le serveur compte les gains...", "The server is counting the gains..."),
    ("TITLE_GET_INVENTORY", "Inventaire", "Inventory"),
    ("GET_INVENTORY", "Demande de l'inventaire...", "Asking for the inventory..."),
    ("TITLE_SENDSTATFAILED", "Pas de statistiques", "No statistics"),
    ("TEXT_SENDSTATFAILED", "Le serveur n'a pas gardé les statistiques de la partie.",
     "The server kept no statistics of the game."),
    ("TEXT_SENDSTATFAILED_HOSTDISCONNECTED", "L'hôte s'est déconnecté : pas de statistiques.",
     "The host disconnected: no statistics."),
    ("TEXT_SENDSTATFAILED_HOSTCANCELLED", "L'hôte a annulé la partie : pas de statistiques.",
     "The host cancelled the game: no statistics."),
    ("TEXT_SENDSTATFAILED_NOTENOUGHPLAYERS", "Pas assez de joueurs pour des statistiques.",
     "Not enough players for statistics."),
    ("TEXT_SENDSTATFAILED_NOTENOUGHSTATREPORTS", "Trop peu de joueurs ont envoyé leurs statistiques.",
     "Too few players sent their statistics."),
    ("TEXT_SENDSTATFAILED_STATPROCESSINGERROR", "Le serveur n'a pas pu compter les statistiques.",
     "The server could not count the statistics."),
    ("TITLE_MUSTGOOUTSTATS", "Statistiques", "Statistics"),
    ("TEXT_MUSTGOOUTSTATS", "Quittez d'abord les statistiques.", "Leave the statistics first."),
    ("TITLE_HELP_ENDSTAT", "Statistiques", "Statistics"),
    ("HELP_ENDSTAT", "Les statistiques de la partie : l'étoile marque les meilleurs, votre colonne est dorée.",
     "The game's statistics: the star marks the best, your column is golden."),
    ("REPLAY", "Replays", "Replays"),
    ("LAUNCH_REPLAY", "Regarder", "Watch"),
    ("REPLAYNAME", "Nom", "Name"),
    ("REPLAYNAME_TOOLTIP", "Le nom du replay", "The replay's name"),
    ("MAP", "Carte", "Map"),
    ("DATE", "Date", "Date"),
    ("DELETE", "Suppr.", "Delete"),
    ("TITLE_HELP_REPLAY", "Replays", "Replays"),
    ("HELP_REPLAY", "Les parties enregistrées : choisissez-en une et regardez-la.",
     "The recorded games: pick one and watch it."),
    ("TITLE_REPLAYINGROUP", "Replays", "Replays"),
    ("TEXT_REPLAYINGROUP", "Quittez votre groupe pour regarder un replay.", "Leave your group to watch a replay."),
    ("TITLE_REPLAYINVITEDINGROUP", "Replays", "Replays"),
    ("TEXT_REPLAYINVITEDINGROUP", "Répondez d'abord à l'invitation de groupe.",
     "Answer the group invitation first."),
    ("TITLE_REPLAYCORRUPTED", "Replay illisible", "Replay unreadable"),
    ("TEXT_REPLAYCORRUPTED", "Ce replay ne peut pas être regardé.", "This replay cannot be watched."),
    ("TITLE_CONFIRM_DELETE_REPLAY", "Effacer", "Delete"),
    ("CONFIRM_DELETE_REPLAY", "Effacer ce replay ?", "Delete this replay?"),
    ("TITLE_DELETE_REPLAY_FAILED", "Effacer", "Delete"),
    ("TEXT_DELETE_REPLAY_FAILED", "Le replay n'a pas pu être effacé.", "The replay could not be deleted."),
    ("TITLE_REPLAYNAME_INVALID", "Nom refusé", "Name refused"),
    ("TEXT_REPLAYNAME_INVALID", "De 1 à 32 lettres, chiffres, « _ » ou « - ».",
     "1 to 32 letters, digits, \"_\" or \"-\"."),
    ("TITLE_REPLAYNAME_RESERVED", "Nom refusé", "Name refused"),
    ("TEXT_REPLAYNAME_RESERVED", "Ce nom est celui d'un fichier du jeu.", "This name is one of the game's files."),
    ("TITLE_NO_LAST_REPLAY", "Pas de replay", "No replay"),
    ("TEXT_NO_LAST_REPLAY", "La dernière partie n'a pas laissé de replay.", "The last game left no replay."),
    ("TITLE_REPLAY_EXISTS", "Nom pris", "Name taken"),
    ("TEXT_REPLAY_EXISTS", "Un replay porte ce nom : le remplacer ?", "A replay has this name: replace it?"),
    ("LAUNCH_TUTORIAL", "Lancer le tutoriel", "Start the tutorial"),
    ("LEARNTOPLAY", "Apprendre à jouer", "Learn to play"),
    ("ASKSLAUNCHTUTO_TITLE", "Tutoriel", "Tutorial"),
    ("ASKSLAUNCHTUTO_DESC", "Lancer le tutoriel seul ?", "Start the tutorial alone?"),
    ("CANTLAUNCHTUTO_INWAITING_TITLE", "Tutoriel", "Tutorial"),
    ("CANTLAUNCHTUTO_INWAITING_TEXT", "Pas de tutoriel en partie, en groupe ou avec une invitation en attente.",
     "No tutorial in a game, in a group or with an invitation waiting."),
    ("TITLE_SAVEREPLAY_FAILED", "Replay non gardé", "Replay not kept"),
    ("TEXT_SAVEREPLAY_FAILED", "Le replay n'a pas pu être écrit sur le disque.",
     "The replay could not be written to the disk."),
]

# The units of the statistics' cells.
# Thousands of damage and of healing are a "k" alone: their rows' labels name
# what they count, and a word after it made "0.52 k damage" wider than an end
# statistics column at 1024 x 768 in every face that reads.
FORMATTED = [
    ("KD", "$VALUE k", "$VALUE k"),
    ("KH", "$VALUE k", "$VALUE k"),
]


def all_rows():
    return LABELS + [("STATS_" + key, french, english) for key, french, english in STATISTICS]
