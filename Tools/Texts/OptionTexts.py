"""The labels of the start menus' options screen, its key-registration
pop-up, the bindable commands and the keys' names: (label, French, English).
Read by MakeTexts.py, which appends those it does not hold yet."""

LABELS = [
    ("OPTIONS", "Options", "Options"),
    ("CONFIRM", "Valider", "Apply"),
    ("CANCEL", "Annuler", "Undo"),
    ("DEFAULT", "Par défaut", "Defaults"),
    ("SHORTCUT", "Raccourci", "Shortcut"),
    ("OPTION_COMMAND", "Les touches des commandes", "The commands' keys"),
    ("OPTION_VIDEO", "L'image et le son", "Picture and sound"),
    ("OPTION_DIVERS", "Les autres réglages", "The other settings"),
    ("OPTIONS_TAB_CONTROLS", "Commandes", "Controls"),
    ("OPTIONS_TAB_AUDIOVIDEO", "Audio / vidéo", "Audio / video"),
    ("OPTIONS_TAB_OTHER", "Divers", "Other"),
    ("ACTIONKEY", "Touche", "Key"),
    ("OTHEROPTION", "Réglage", "Setting"),
    ("OPTIONVIDEO", "Vidéo", "Video"),
    ("OPTIONAUDIO", "Audio", "Audio"),
    ("SCREEN_RESOLUTION", "Résolution", "Resolution"),
    ("Texture", "Qualité des textures", "Texture quality"),
    ("Glow", "Halo lumineux", "Glow"),
    ("VOLUME_MUSIQUE", "Volume de la musique", "Music volume"),
    ("VOLUME_SONORE", "Volume des sons", "Sound volume"),
    ("OPTION_LANGUAGE", "Langue", "Language"),
    ("ROTATE_MINI_MAP", "Tourner la mini-carte", "Rotate the mini-map"),
    ("VIDEO_START", "Vidéos d'introduction", "Introduction videos"),
    ("OPTIONS_PREGAME_CHAT_DISPLAY_TIME", "Heure des messages du chat", "Time of the chat's messages"),
    ("OPTIONS_FRIEND_CONNECTION", "Connexion d'un ami", "A friend connects"),
    ("OPTIONS_PREGAME_CHAT_FRIEND_ALERT", "Dans les menus", "In the menus"),
    ("OPTIONS_INGAME_CHAT_FRIEND_ALERT", "En partie", "In a match"),
    ("OPTIONS_GUILD_CONNECTION", "Connexion d'un membre de la guilde", "A guild member connects"),
    ("OPTIONS_PREGAME_CHAT_GUILD_ALERT", "Dans les menus", "In the menus"),
    ("OPTIONS_INGAME_CHAT_GUILD_ALERT", "En partie", "In a match"),
    ("MUSTBEDEFINE", "À définir", "Must be set"),
    ("TITLE_KeyNotDefine", "Touche manquante", "Key missing"),
    ("TEXT_KeyNotDefine", "Une commande indispensable n'a pas de touche.", "A command that needs a key has none."),
    ("CHANGERSAVED_TITLE", "Réglages enregistrés", "Settings saved"),
    ("CHANGERSAVED_DESC", "Vos réglages sont enregistrés.", "Your settings are saved."),
    ("CHANGERREVERTED_TITLE", "Réglages annulés", "Settings undone"),
    ("CHANGERREVERTED_DESC", "Vos réglages sont revenus à leur état enregistré.",
     "Your settings are back as they were saved."),
    ("ASKSAVECHANGE_TITLE", "Réglages modifiés", "Settings changed"),
    ("ASKSAVECHANGE_DESC", "Enregistrer vos changements ?", "Save your changes?"),
    ("CHANGE_RESOLUTION_NEED_RESTART", "Redémarrage nécessaire", "Restart needed"),
    ("CHANGE_RESOLUTION_NEED_RESTART_DESC", "La nouvelle résolution s'appliquera au prochain démarrage.",
     "The new resolution applies at the next start."),
    ("TITLE_NEEDRESTART", "Redémarrage nécessaire", "Restart needed"),
    ("TEXT_NEEDRESTART", "Ce réglage s'appliquera au prochain démarrage du jeu.",
     "This setting applies when the game starts again."),
    ("TITLE_OPTIONS_NOT_SAVED", "Enregistrement impossible", "Could not save"),
    ("TEXT_OPTIONS_NOT_SAVED", "Vos réglages n'ont pas pu être écrits sur le disque.",
     "Your settings could not be written to the disk."),
    ("DEFINEKEY", "Choisir une touche", "Choose a key"),
    ("ENTERKEY", "Appuyez sur la touche voulue (Échap : annuler)", "Press the key you want (Escape: cancel)"),
    ("UNAVAILABLE", "Touche indisponible", "Key unavailable"),
    ("CONFIRMKEY", "La lui prendre ?", "Take it from it?"),
    ("LANGUAGE_FRENCH", "Français", "French"),
    ("LANGUAGE_ENGLISH", "Anglais", "English"),
    # The control list's groups and commands.
    ("CAMERACOMMAND", "Caméra", "Camera"),
    ("HEROACTION", "Actions du héros", "Hero actions"),
    ("RotateLeft", "Tourner à gauche", "Rotate left"),
    ("RotateRight", "Tourner à droite", "Rotate right"),
    ("ZoomIn", "Rapprocher", "Zoom in"),
    ("ZoomOut", "Éloigner", "Zoom out"),
    ("MoveAction", "Se déplacer", "Move"),
    ("StopAction", "S'arrêter", "Stop"),
    ("ManipulateAction", "Manipuler", "Manipulate"),
    ("TeleportAction", "Se téléporter", "Teleport"),
    ("RestAction", "Se reposer", "Rest"),
    ("AttackAction", "Attaquer", "Attack"),
    ("SendBlaze", "Lancer une balise", "Send a blaze"),
    # The game manual.
    ("MANUAL_PAGE_BASICS", "Les bases", "The basics"),
    ("MANUAL_CHAPTER_MOVING", "Se déplacer", "Moving"),
    ("MANUAL_TEXT_MOVING", "Cliquez sur le sol pour y envoyer votre héros ; il contourne les murs et les pièges connus.",
     "Click the floor to send your hero there; it walks round walls and known traps."),
    ("MANUAL_SUB_KEYS", "Les touches", "The keys"),
    ("MANUAL_TEXT_KEYS", "Chaque commande a sa touche, que l'écran des options permet de changer.",
     "Every command has its key, which the options screen lets you change."),
    ("MANUAL_CHAPTER_HEROES", "Les héros", "The heroes"),
    ("MANUAL_TEXT_HEROES", "Trois classes de héros s'affrontent : chacune a ses sorts et ses objets.",
     "Three classes of heroes fight: each has its spells and its items."),
    ("MANUAL_SUB_CLASSES", "Les classes", "The classes"),
    ("MANUAL_TEXT_CLASSES", "Le sorcier lance des sorts, le voleur pose des pièges, le bourreau frappe fort.",
     "The wizard casts spells, the thief lays traps, the executioner hits hard."),
    ("MANUAL_PAGE_TREASURE", "Le trésor", "The treasure"),
    ("MANUAL_CHAPTER_CHEST", "Le coffre", "The chest"),
    ("MANUAL_TEXT_CHEST", "Rapportez le trésor dans votre zone pour gagner la manche.",
     "Bring the treasure back to your zone to win the round."),
] + [("UseFx%d" % i, "Sort %d" % i, "Spell %d" % i) for i in range(1, 6)] + [
    ("UseItem%d" % i, "Objet %d" % i, "Item %d" % i) for i in range(1, 7)]

# The keys a binding shows by their label (the name has more than one letter).
KEYS = [
    ("ESCAPE", "Échap", "Escape"), ("MINUS", "-", "-"), ("EQUALS", "=", "="), ("BACK", "Retour arrière", "Backspace"),
    ("TAB", "Tab", "Tab"), ("LBRACKET", "[", "["), ("RBRACKET", "]", "]"), ("RETURN", "Entrée", "Return"),
    ("LCONTROL", "Ctrl gauche", "Left Ctrl"), ("RCONTROL", "Ctrl droit", "Right Ctrl"),
    ("LSHIFT", "Maj gauche", "Left Shift"), ("RSHIFT", "Maj droite", "Right Shift"), ("LMENU", "Alt", "Alt"),
    ("RMENU", "Alt Gr", "Alt Gr"), ("SEMICOLON", ";", ";"), ("APOSTROPHE", "'", "'"), ("GRAVE", "`", "`"),
    ("BACKSLASH", "\\", "\\"), ("COMMA", ",", ","), ("PERIOD", ".", "."), ("SLASH", "/", "/"),
    ("MULTIPLY", "* (pavé)", "* (pad)"), ("SPACE", "Espace", "Space"), ("CAPITAL", "Verr. maj", "Caps Lock"),
    ("SUBTRACT", "- (pavé)", "- (pad)"), ("ADD", "+ (pavé)", "+ (pad)"), ("DECIMAL", ". (pavé)", ". (pad)"),
    ("DIVIDE", "/ (pavé)", "/ (pad)"), ("NUMPADENTER", "Entrée (pavé)", "Enter (pad)"), ("HOME", "Début", "Home"),
    ("END", "Fin", "End"), ("PRIOR", "Page préc.", "Page Up"), ("NEXT", "Page suiv.", "Page Down"),
    ("INSERT", "Inser", "Insert"), ("DELETE", "Suppr", "Delete"), ("UP", "Haut", "Up"), ("DOWN", "Bas", "Down"),
    ("LEFT", "Gauche", "Left"), ("RIGHT", "Droite", "Right"), ("NUMLOCK", "Verr. num", "Num Lock"),
    ("SCROLL", "Arrêt défil", "Scroll Lock"), ("PAUSE", "Pause", "Pause"),
] + [("F%d" % i, "F%d" % i, "F%d" % i) for i in range(1, 16)] + [
    ("NUMPAD%d" % i, "%d (pavé)" % i, "%d (pad)" % i) for i in range(10)]

FORMATTED = [
    ("ALREADYDEFINE", "Cette touche est déjà celle de « $KEYNAME ».", "This key is already the one of \"$KEYNAME\"."),
]


def rows(have):
    """The labels not in have, in order."""
    out = []
    for row in LABELS + KEYS:
        if row[0] not in have:
            have.add(row[0])
            out.append(row)
    return out
