"""The labels of the home screen, its panels, the character list, the hero
choice and deletion boxes, the characteristics' hints and the class names:
(label, French, English). Read by MakeTexts.py, which appends those it does
not hold yet."""

LABELS = [
    # The first-visit help of the rankings screen.
    ("TITLE_HELP_STAT", "Classements", "Rankings"),
    ("HELP_STAT", "Les meilleurs joueurs et héros : choisissez la statistique du classement.",
     "The best players and heroes: choose the statistic they are ranked by."),
    ("HOME", "Accueil", "Home"),
    ("PERSO", "Héros", "Heroes"),
    ("INVENTORY", "Inventaire", "Inventory"),
    ("STAT", "Statistiques", "Statistics"),
    ("RECOMPENSE", "Trophées", "Rewards"),
    ("SORT", "Sorts", "Spells"),
    ("CUSTO_INV", "Apparence", "Look"),
    ("MISSION_INV", "Mission", "Mission"),
    # The hints of the empty look and mission slots.
    ("CUSTO_SLOT_HINT", "Glissez ici depuis l'inventaire une tenue que votre héros porte",
     "Drag here from the inventory a look for your hero to wear"),
    ("MISSION_SLOT_HINT", "Glissez ici depuis l'inventaire ce que votre héros emporte en partie : potions, élixirs, "
     "pièges, grigris", "Drag here from the inventory what your hero takes into a match: potions, elixirs, traps, "
     "grigris"),
    ("NEW_HERO", "Nouveau héros", "New hero"),
    ("SET_STORY", "Histoire", "Story"),
    ("SET_STORY_DESC", "Enregistrement de l'histoire du héros...", "Saving the hero's story..."),
    ("SET_INVENTORY", "Inventaire", "Inventory"),
    ("SET_INVENTORY_DESC", "Enregistrement de l'inventaire du héros...", "Saving the hero's inventory..."),
    ("UPDATE_CUSTO", "Apparence", "Look"),
    ("UPDATE_CUSTO_DESC", "Enregistrement de l'apparence du héros...", "Saving the hero's look..."),
    ("UPDATE_WEAPON", "Arme", "Weapon"),
    ("UPDATE_WEAPON_DESC", "Enregistrement de l'arme du héros...", "Saving the hero's weapon..."),
    ("HERO_LIST", "Héros", "Heroes"),
    ("GET_HERO_LIST", "Lecture de vos héros...", "Reading your heroes..."),
    ("HERO_STATS", "Statistiques", "Statistics"),
    ("GET_HERO_STATS", "Demande des statistiques du héros...", "Asking for the hero's statistics..."),
    ("TITLE_GET_INVENTORY", "Inventaire", "Inventory"),
    ("GET_INVENTORY", "Demande de l'inventaire...", "Asking for the inventory..."),
    ("DELETE_HERO", "Suppression", "Deletion"),
    ("WAITING_DELETE_HERO", "Suppression du héros...", "Deleting the hero..."),
    ("TITLE_CONFIRM_DELETE_HERO", "Supprimer le héros", "Delete the hero"),
    ("CONFIRM_DELETE_HERO", "Voulez-vous vraiment supprimer ce héros ? C'est définitif.",
     "Do you really want to delete this hero? It cannot be undone."),
    ("TITLE_CANTDELETELASTHERO", "Dernier héros", "Last hero"),
    ("TEXT_CANTDELETELASTHERO", "Vous ne pouvez pas supprimer votre dernier héros.",
     "You cannot delete your last hero."),
    ("TITLE_ONWAITINGROOM", "Partie en cours", "In a game"),
    ("TEXT_ONWAITINGROOM", "Quittez d'abord la partie en cours.", "Leave the current game first."),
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
    # Their captions: one short word each, the hints above give the whole name.
    ("FILTER_TAB_ALL", "Tout", "All"),
    ("FILTER_TAB_CUSTO", "Tenue", "Look"),
    ("FILTER_TAB_CUSTOSPE", "Spécial", "Special"),
    ("FILTER_TAB_WEAPON", "Armes", "Weapons"),
    ("FILTER_TAB_GRIGRI", "Grigris", "Charms"),
    ("FILTER_TAB_POTION", "Potions", "Potions"),
    ("FILTER_TAB_ELIXIR", "Élixirs", "Elixirs"),
    ("FILTER_TAB_TRAP", "Pièges", "Traps"),
    ("FILTER_TAB_DIVERS", "Divers", "Other"),
    ("LEFT", "Gauche", "Left"),
    ("RIGHT", "Droite", "Right"),
    # The inventory slots' refusal boxes and the palette's close button.
    ("ERROR", "Erreur", "Error"),
    ("ERROR_INVENTORY_TRANSFERT", "Cet objet ne peut pas aller là.", "This item cannot go there."),
    ("INVENTORYFULL", "Inventaire plein", "Inventory full"),
    ("INVENTORY_MISSION_IS_FULL", "Les emplacements de mission sont tous pris.", "Every mission slot is taken."),
    ("INVENTORY_STACK_FULL", "Pile pleine", "Stack full"),
    ("INVENTORY_STACK_FULL_DESC", "Cette pile ne peut pas recevoir plus d'unités.", "This stack cannot take more units."),
    ("CLOSE", "Fermer", "Close"),
]

# The units of the statistics rows, formatted with their "VALUE".
# Thousands of damage and of healing are a "k" alone: their rows' labels name
# what they count, and a word after it made "0.52 k damage" wider than an end
# statistics column at 1024 x 768 in every face that reads.
FORMATTED = [
    ("KD", "$VALUE k", "$VALUE k"),
    ("KH", "$VALUE k", "$VALUE k"),
]
