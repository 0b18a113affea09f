"""The labels of the start menus' chat panel (title, filters, send channels,
help) and of the players-group panel (title, buttons, icon hints, invitation
text, the leader's game of another version): (label, French, English).
Read by MakeTexts.py, which appends those it does not hold yet."""

LABELS = [
    ("CHAT", "Discussion", "Chat"),
    ("CHAT_CHANNELS", "Canaux :", "Channels:"),
    ("FILTER_NAME_ANGLAIS", "Monde", "World"),
    ("FILTER_NAME_GROUP_SEARCH", "Recherche de groupe", "Group search"),
    ("FILTER_NAME_AUTRE", "Groupe", "Group"),
    ("FILTER_NAME_PERSO", "Perso", "Personal"),
    # The filter tabs' captions: short, the names above are their hints.
    ("CHAT_TAB_WORLD", "Monde", "World"),
    ("CHAT_TAB_GROUP_SEARCH", "Recherche", "Search"),
    ("CHAT_TAB_GROUP", "Groupe", "Group"),
    ("CHAT_TAB_PERSO", "Perso", "Personal"),
    ("CHANNEL_NAME_ANGLAIS", "Monde", "World"),
    ("CHANNEL_NAME_GROUP_SEARCH", "Recherche", "Search"),
    ("GROUP", "Groupe", "Group"),
    ("FRIEND", "Amis", "Friends"),
    ("GUILD", "Guilde", "Guild"),
    ("TELL_TITLE", "/t <nom> <texte> ou @<nom> <texte> : message privé",
     "/t <name> <text> or @<name> <text>: private message"),
    ("PING_TITLE", "/ping : le ping des joueurs de la partie", "/ping: the ping of the game's players"),
    ("INVITE_TITLE", "/invite <nom> : inviter un joueur dans le groupe",
     "/invite <name>: invite a player to the group"),
    ("PLAYERSGROUP_PANELTITLE", "Groupe", "Group"),
    ("PLAYERSGROUP_CREATEGAME", "Créer", "Create"),
    ("PLAYERSGROUP_LEAVE", "Quitter", "Leave"),
    ("PLAYERSGROUP_LEADER_ICON_HINT", "Chef du groupe", "Group leader"),
    ("PLAYERSGROUP_NEW_LEADER_ICON_HINT", "Nommer chef du groupe", "Make group leader"),
    ("PLAYERSGROUP_EXPEL_ICON_HINT", "Exclure du groupe", "Expel from the group"),
    ("Wizard", "Sorcier", "Wizard"),
    ("Thief", "Voleur", "Thief"),
    ("Executioner", "Bourreau", "Executioner"),
    ("Unknown", "Inconnu", "Unknown"),
    ("TITLE_WrongVersion", "Version différente", "Another version"),
    ("TEXT_WrongVersion", "Cette partie a été créée par une autre version du jeu ou d'autres données.",
     "This game was made by another version of the game or other game data."),
    ("TITLE_PLAYERSGROUP_GAME_CREATION", "Partie du groupe", "The group's game"),
    ("TEXT_PLAYERSGROUP_GAME_CREATION", "Le chef a créé une partie : rejoignez la salle d'attente.",
     "The leader created a game: go to the waiting room."),
]

# The hints of a group invitation's two buttons (after every other label,
# so that the labels before keep their IDs).
INVITATION_HINTS = [
    ("PLAYERSGROUP_ACCEPT_INVITATION_HINT", "Rejoindre ce groupe", "Join this group"),
    ("PLAYERSGROUP_DECLINE_INVITATION_HINT", "Refuser l'invitation", "Decline the invitation"),
]

FORMATTED = [
    ("PLAYERSGROUP_GROUP_JOIN_INVITATION_TEXT", "$PLAYERNAME vous invite dans son groupe.",
     "$PLAYERNAME invites you into a group."),
]



def formatted(have):
    """The formatted labels not in have, in order."""
    return [row for row in FORMATTED if row[0] not in have]
