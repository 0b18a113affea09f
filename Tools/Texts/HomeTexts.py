"""The labels of the home screen, its panels, the character list, the hero
choice and deletion boxes, the characteristics' hints and the class names:
(label, French, English). Read by MakeTexts.py, which appends those it does
not hold yet."""

LABELS = [
    ("HOME", "Accueil", "Home"),
    ("PERSO", "Personnages", "Characters"),
    ("INVENTORY", "Inventaire", "Inventory"),
    ("STAT", "Statistiques", "Statistics"),
    ("RECOMPENSE", "Récompenses", "Rewards"),
    ("SORT", "Sorts", "Spells"),
    ("CUSTO_INV", "Apparence", "Look"),
    ("MISSION_INV", "Mission", "Mission"),
    ("NEW_HERO", "Nouveau héros", "New hero"),
    ("SET_STORY", "Histoire", "Story"),
    ("SET_STORY_DESC", "Enregistrement de l'histoire du héros...", "Saving the hero's story..."),
    ("SET_INVENTORY", "Inventaire", "Inventory"),
    ("SET_INVENTORY_DESC", "Enregistrement de l'inventaire du héros...", "Saving the hero's inventory..."),
    ("UPDATE_CUSTO", "Apparence", "Look"),
    ("UPDATE_CUSTO_DESC", "Enregistrement de l'apparence du héros...", "Saving the hero's look..."),
    ("HERO_LIST", "Héros", "Heroes"),
    ("GET_HERO_LIST", "Demande de vos héros...", "Asking for your heroes..."),
    ("HERO_STATS", "Statistiques", "Statistics"),
    ("GET_HERO_STATS", "Demande des statistiques du héros...", "Asking for the hero's statistics..."),
    ("TITLE_GET_INVENTORY", "Inventaire", "Inventory"),
    ("GET_INVENTORY", "Demande de votre inventaire...", "Asking for your inventory..."),
    ("DELETE_HERO", "Suppression", "Deletion"),
    ("WAITING_DELETE_HERO", "Suppression du héros...", "Deleting the hero..."),
    ("TITLE_CONFIRM_DELETE_HERO", "Supprimer le héros", "Delete the hero"),
    ("CONFIRM_DELETE_HERO", "Voulez-vous vraiment supprimer ce héros ? C'est définitif.",
     "Do you really want to delete this hero? It cannot be undone."),
    ("TITLE_CANTDELETELASTHERO", "Dernier héros", "Last hero"),
    ("TEXT_CANTDELETELASTHERO", "Vous ne pouvez pas supprimer votre dernier héros.",
     "You cannot delete your last hero."),
    ("TITLE_ONWAITINGROOM", "Partie en cours", "In a game"),
    ("TEXT_ONWAITINGROOM", "Vous ne pouvez pas changer de héros dans une partie.",
     "You cannot change heroes while in a game."),
    ("WANTLAUNCHTUTO_TITLE", "Apprentissage", "Training"),
    ("WANTLAUNCHTUTO_TEXT", "Voulez-vous lancer l'apprentissage ?", "Do you want to start the training?"),
    ("TITLE_UNKNOWN", "Erreur", "Error"),
    ("TEXT_UNKNOWN", "Le serveur a refusé la demande.", "The server refused the request."),
    ("TEXT_UNKNOWN_Desc", "Le serveur a refusé la suppression.", "The server refused the deletion."),
    ("TITLE_HERO_NOT_FOUND", "Héros introuvable", "Hero not found"),
    ("TEXT_HERO_NOT_FOUND", "Le serveur ne connaît pas ce héros.", "The server does not know this hero."),
    ("TEXT_HERO_NOT_FOUND_Desc", "Le serveur ne connaît pas ce héros : rien n'est supprimé.",
     "The server does not know this hero: nothing is deleted."),
    # The class names, by the class table.
    ("Unknown", "Inconnu", "Unknown"),
    ("Wizard", "Sorcier", "Wizard"),
    ("Thief", "Voleur", "Thief"),
    ("Executioner", "Bourreau", "Executioner"),
    # The characteristics' hints.
    ("Life", "Vie", "Life"),
    ("Mana", "Mana", "Mana"),
    ("regen_life", "Régénération de vie", "Life regeneration"),
    ("regen_mana", "Régénération de mana", "Mana regeneration"),
    ("attack_damages", "Dégâts d'attaque", "Attack damage"),
    ("armor", "Armure", "Armour"),
    ("resistance", "Résistance", "Resistance"),
    ("fumble", "Maladresse", "Fumble"),
    ("critic", "Coup critique", "Critical hit"),
    ("moving_speed", "Vitesse de déplacement", "Moving speed"),
    ("attack_speed", "Vitesse d'attaque", "Attack speed"),
    ("attack_range", "Portée d'attaque", "Attack range"),
    # The inventory's filter tabs and the rack's arrows.
    ("FILTER_ALL", "Tout", "All"),
    ("FILTER_CUSTO", "Apparence", "Look"),
    ("FILTER_CUSTOSPE", "Apparence spéciale", "Special look"),
    ("FILTER_WEAPON", "Armes", "Weapons"),
    ("FILTER_GRIGRI", "Grigris", "Charms"),
    ("FILTER_POTION", "Potions", "Potions"),
    ("FILTER_ELIXIR", "Élixirs", "Elixirs"),
    ("FILTER_TRAP", "Pièges", "Traps"),
    ("FILTER_DIVERS", "Divers", "Other"),
    ("LEFT", "Précédent", "Previous"),
    ("RIGHT", "Suivant", "Next"),
]

# The units of the statistics rows, formatted with their "VALUE".
FORMATTED = [
    ("KD", "$VALUE k dégâts", "$VALUE k damage"),
    ("KH", "$VALUE k soins", "$VALUE k healing"),
]


def rows(have):
    """The labels not in have, in order."""
    out = []
    for row in LABELS:
        if row[0] not in have:
            have.add(row[0])
            out.append(row)
    return out
