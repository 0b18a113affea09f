"""The labels of the start menus' friends and search screens: (label,
French, English). Read by MakeTexts.py, which appends those it does not
hold yet; FORMATTED holds the texts with parameters."""

LABELS = [
    ("FRIEND", "Amis", "Friends"),
    ("SPEAK", "Parler", "Speak"),
    ("FRIEND_ADD", "Ajouter", "Add"),
    ("USERNAME", "Joueur", "Player"),
    ("CHARAC", "Héros", "Hero"),
    ("CHARCLASS", "Classe", "Class"),
    ("STATUS", "État", "Status"),
    ("GOODFRIEND", "Amis", "Friends"),
    ("BADFRIEND", "Ignorés", "Ignored"),
    ("ONLINE", "En ligne", "Online"),
    ("INGAME", "En partie", "Playing"),
    ("GAMESEARCH", "Cherche une partie", "Looking for a game"),
    ("OFFLINE", "Hors ligne", "Offline"),
    ("WAITING", "En attente", "Waiting"),
    ("STATUS_UNDEFINED", "Inconnu", "Unknown"),
    ("Wizard", "Sorcier", "Wizard"),
    ("Thief", "Voleur", "Thief"),
    ("Executioner", "Bourreau", "Executioner"),
    ("ADD_RELATIONSHIP_TITLE", "Ajouter un joueur", "Add a player"),
    ("ADD_RELATIONSHIP_USERNAME_REQUIRED", "Entrez le nom du joueur.", "Enter the player's name."),
    ("TITLE_ALREADY_FRIEND", "Déjà ami", "Already a friend"),
    ("TITLE_ALREADY_BLACKLIST", "Déjà ignoré", "Already ignored"),
    ("FRIENDS_LIMIT_REACHED", "Vous avez déjà 200 amis.", "You already have 200 friends."),
    ("TITLE_ADD_FRIEND", "Nouvel ami", "New friend"),
    ("TITLE_ADD_BLACKLIST", "Joueur ignoré", "Player ignored"),
    ("GC_SERVER_EXCEPTION_TITLE", "Refus du serveur", "The server refused"),
    ("GC_SERVER_EXCEPTION_RELATIONSHIPUNKNOWNUSER", "Ce joueur n'existe pas.", "This player does not exist."),
    ("GC_SERVER_EXCEPTION_RELATIONSHIPUPDATEREQUIRESDATA", "Il manque le joueur.", "The player is missing."),
    ("GC_SERVER_EXCEPTION_RELATIONSHIPNOTWITHONESELF", "Pas avec vous-même.", "Not with yourself."),
    ("TITLE_CONFIRM_REMOVE_FROM_FRIENDS", "Retirer un ami", "Remove a friend"),
    ("CONFIRM_REMOVE_FROM_FRIENDS", "Retirer ce joueur de vos amis ?", "Remove this player from your friends?"),
    ("TITLE_CONFIRM_REMOVE_FROM_BLACKLIST", "Ne plus ignorer", "Stop ignoring"),
    ("CONFIRM_REMOVE_FROM_BLACKLIST", "Ne plus ignorer ce joueur ?", "Stop ignoring this player?"),
    ("TITLE_HELP_FRIEND", "Vos amis", "Your friends"),
    ("HELP_FRIEND", "Ajoutez un joueur par son nom ; la croix le retire.",
     "Add a player by name; the cross removes them."),
    ("TITLE_HELP_SEARCH", "Chercher", "Search"),
    ("HELP_SEARCH", "Cherchez un joueur ou un héros par son nom.", "Look for a player or a hero by name."),
    ("YOULOOKFOR", "Vous cherchez", "You look for"),
    ("ADD_FRIEND", "Ajouter aux amis", "Add as friend"),
    ("ONLYCONNECTED", "Seulement les joueurs connectés", "Connected players only"),
    ("USER", "Joueur", "Player"),
    ("NOSEARCHCLASSFILTER", "Toutes les classes", "Every class"),
    ("CLASS", "Classe", "Class"),
    ("INVITEGROUP", "Inviter au groupe", "Invite to group"),
    ("SPEAKLEADGUILD", "Parler au chef", "Speak to the leader"),
    ("INVITEPARTY", "Inviter en partie", "Invite to game"),
    ("SENDLEADGUILD", "Écrire au chef", "Write to the leader"),
    ("TITLE_SEARCHINPROGRESS", "Recherche", "Search"),
    ("TEXT_SEARCHINPROGRESS", "Recherche en cours...", "Searching..."),
    ("TITLE_SEARCHNORESULT", "Recherche", "Search"),
    ("TEXT_SEARCHNORESULT", "Personne ne correspond.", "Nobody matches."),
    ("TITLE_GUILD_LOGO", "Logo de la guilde", "Guild logo"),
    ("TEXT_GUILD_LOGO_UNREADABLE", "Cette image ne peut pas servir de logo (2048 x 2048 et 8 Mo au plus).",
     "This picture cannot be the logo (2048 x 2048 and 8 MB at most)."),
]

FORMATTED = [
    ("NUMBEROFFRIEND", "Amis : $COUNT", "Friends: $COUNT"),
    ("NUMBEROFBARFRIEND", "Ignorés : $COUNT", "Ignored: $COUNT"),
    ("TEXT_ALREADY_FRIEND", "$user est déjà votre ami.", "$user is already your friend."),
    ("TEXT_ALREADY_BLACKLIST", "$user est déjà ignoré.", "$user is already ignored."),
    ("TEXT_ADD_FRIEND", "$user est maintenant votre ami.", "$user is now your friend."),
    ("TEXT_ADD_BLACKLIST", "$user est maintenant ignoré.", "$user is now ignored."),
    ("CONNECTED_COUNT", "Joueurs connectés : $USER", "Connected players: $USER"),
]


def rows(have):
    """The labels not in have, in order."""
    out = []
    for row in LABELS:
        if row[0] not in have:
            have.add(row[0])
            out.append(row)
    return out
