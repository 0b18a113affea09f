"""The labels of the start menus' hero screens: the create-hero screen (the
classes' names, strengths, weaknesses, schools and descriptions, its titles
and boxes) and the custom-hero screen (titles, invoice, prices and the
refusals of a choice that is not free): (label, French, English). Read by
MakeTexts.py, which appends those it does not hold yet."""

# name, French name, then three strengths, three weaknesses, three schools
# with their descriptions and the class description, each (French, English).
CLASSES = [
    ("Wizard", "Sorcier", "Wizard", [
        ("Sorts puissants à distance", "Strong spells from afar"),
        ("Grande réserve de mana", "A large mana pool"),
        ("Contrôle des ennemis", "Controls the enemies"),
    ], [
        ("Peu de points de vie", "Few life points"),
        ("Armure légère", "Light armour"),
        ("Faible au corps à corps", "Weak in melee"),
    ], [
        ("Feu", "Fire", "Des flammes qui frappent de loin.", "Flames that strike from afar."),
        ("Givre", "Frost", "Le froid qui ralentit et fige.", "Cold that slows and holds."),
        ("Arcanes", "Arcana", "La magie pure et ses secrets.", "Pure magic and its secrets."),
    ], ("Maître des sorts, le magicien frappe de loin et tient ses ennemis à distance.",
        "A master of spells, the wizard strikes from afar and keeps the enemies at bay.")),
    ("Thief", "Voleur", "Thief", [
        ("Rapide et discret", "Quick and stealthy"),
        ("Coups critiques fréquents", "Frequent critical hits"),
        ("Piège ses ennemis", "Traps the enemies"),
    ], [
        ("Armure moyenne", "Medium armour"),
        ("Peu de mana", "Little mana"),
        ("Fragile en groupe", "Fragile against a group"),
    ], [
        ("Ombre", "Shadow", "Disparaître et surprendre.", "Vanish and surprise."),
        ("Poison", "Poison", "Des lames qui affaiblissent.", "Blades that weaken."),
        ("Agilité", "Agility", "Courir plus vite que tous.", "Run faster than anyone."),
    ], ("Agile et rusé, le voleur surgit de l'ombre et repart avec le trésor.",
        "Agile and cunning, the thief leaps from the shadows and leaves with the treasure.")),
    ("Executioner", "Bourreau", "Executioner", [
        ("Beaucoup de points de vie", "Many life points"),
        ("Armure lourde", "Heavy armour"),
        ("Dégâts au corps à corps", "Melee damage"),
    ], [
        ("Lent", "Slow"),
        ("Très peu de mana", "Very little mana"),
        ("Peu de portée", "Short reach"),
    ], [
        ("Force", "Strength", "Des coups qui écrasent.", "Blows that crush."),
        ("Terreur", "Terror", "Effrayer et maudire.", "Frighten and curse."),
        ("Défense", "Defence", "Tenir la ligne.", "Hold the line."),
    ], ("Massif et redouté, le bourreau encaisse les coups et protège les siens.",
        "Massive and feared, the executioner takes the blows and shields the team.")),
]

LABELS = [
    # The first-visit helps of the create-hero and custom-hero screens.
    ("TITLE_HELP_CREATEHERO", "Créer un héros", "Create a hero"),
    ("HELP_CREATEHERO", "Choisissez une classe, donnez un nom à votre héros et validez.",
     "Choose a class, name your hero and confirm."),
    ("TITLE_HELP_CUSTO", "Votre apparence", "Your looks"),
    ("HELP_CUSTO", "Changez la tête, le corps et les couleurs de votre héros ; les choix payants sont facturés "
     "à la validation.", "Change your hero's head, body and colours; choices that are not free are billed when "
     "you confirm."),
    ("CHOICE", "Choisissez votre héros", "Choose your hero"),
    # The rewards' wait box and the new-reward notice.
    ("TITLE_GET_HERO_REWARDS", "Récompenses", "Rewards"),
    ("GET_HERO_REWARDS", "Récupération des récompenses du héros...", "Getting the hero's rewards..."),
    ("TITLE_NEW_REWARD", "Nouvelle récompense", "New reward"),
    ("TEXT_NEW_REWARD", "Votre héros a obtenu une nouvelle récompense !", "Your hero has earned a new reward!"),
    ("Titre_Forces", "Forces", "Strengths"),
    ("Titre_Faiblesses", "Faiblesses", "Weaknesses"),
    ("MENU_NEXT", "Suivant", "Next"),
    ("ANONYME", "Héros sans nom", "Nameless hero"),
    ("ANONYME_HERO", "Donnez un nom à votre héros.", "Give your hero a name."),
    ("HERO_CREATE", "Création du héros", "Creating the hero"),
    ("HERO_CREATE_TEXT", "Votre héros est en cours de création...", "Your hero is being created..."),
    ("GET_INVENTORY", "Demande de l'inventaire...", "Asking for the inventory..."),
    ("TITLE_ONWAITINGROOM", "Partie en cours", "In a game"),
    ("TEXT_ONWAITINGROOM", "Quittez d'abord la partie en cours.", "Leave the current game first."),
    ("TITLE_INGROUP", "Groupe", "Group"),
    ("TEXT_INGROUP", "Quittez votre groupe avant de créer un héros.", "Leave your group before creating a hero."),
    ("TITLE_INVITEDINGROUP", "Invitation", "Invitation"),
    ("TEXT_INVITEDINGROUP", "Répondez à l'invitation avant de créer un héros.",
     "Answer the invitation before creating a hero."),
    ("TITLE_HERO_NAME_TAKEN", "Nom déjà pris", "Name taken"),
    ("TEXT_HERO_NAME_TAKEN", "Un autre héros porte déjà ce nom.", "Another hero already has this name."),
    ("COSTUMECHOICE", "Apparence", "Look"),
    ("WEAPONCHOICE", "Arme", "Weapon"),
    ("HeroName_Title", "Nom du héros", "Hero name"),
    ("HeroHistory_Title", "Histoire du héros", "Hero story"),
    ("YOURSTORYHERE", "Écrivez ici l'histoire de votre héros.", "Write your hero's story here."),
    ("COSTUME", "Costume", "Costume"),
    ("CH_SKIN", "Peau", "Skin"),
    ("CH_TOTAL", "Total", "Total"),
    ("CH_SPEND_MONEY", "À payer dans la boutique", "To pay in the shop"),
    ("CH_GOTO_STORE", "Boutique", "Shop"),
    ("CH_INBANK", "En banque", "In the bank"),
    ("FACTURE", "Facture", "Invoice"),
    ("CUSTO_BODY", "Costume", "Costume"),
    ("CUSTO_SPE", "Pièce spéciale", "Special piece"),
    ("CUSTO_WEA", "Arme", "Weapon"),
    ("VARN", "VARN", "VARN"),
    ("FREE", "GRATUIT", "FREE"),
    ("BODY_IS_NOT_FREE", "Costume payant", "Costume not free"),
    ("BODY_IS_NOT_FREE_DESC", "Achetez d'abord ce costume dans la boutique.", "Buy this costume in the shop first."),
    ("CUSTOSPE_IS_NOT_FREE", "Pièce payante", "Piece not free"),
    ("CUSTOSPE_IS_NOT_FREE_DESC", "Achetez d'abord cette pièce dans la boutique.",
     "Buy this piece in the shop first."),
    ("TITLE_WEAPON_IS_NOT_FREE", "Arme payante", "Weapon not free"),
    ("TEXT_WEAPON_IS_NOT_FREE", "Achetez d'abord cette arme dans la boutique.", "Buy this weapon in the shop first."),
    # The ranking screen.
    ("STATRANKING_GENERAL_TITLE", "Depuis toujours", "All time"),
    ("STATRANKING_GENERAL_DESC", "Le classement depuis l'ouverture du jeu.", "The ranking since the game opened."),
    ("STATRANKING_WEEK_TITLE", "Semaine", "Week"),
    ("STATRANKING_WEEK_DESC", "Le classement de la semaine.", "This week's ranking."),
    ("STATRANKING_MONTH_TITLE", "Mois", "Month"),
    ("STATRANKING_MONTH_DESC", "Le classement du mois.", "This month's ranking."),
    ("STATRANKING_BETA_TITLE", "Bêta", "Beta"),
    ("STATRANKING_BETA_DESC", "Le classement de la bêta.", "The beta's ranking."),
    ("STATRANKING_HISTORIC", "Historique", "History"),
    ("STATRANKING_PERIOD_NOW", "Période en cours", "Current period"),
    ("RANK", "Rang", "Rank"),
    ("CHARAC", "Héros", "Hero"),
    ("USERNAME", "Joueur", "Player"),
    ("STAT1", "Valeur", "Value"),
    ("STATS_gamelose", "Parties perdues", "Games lost"),
    ("description_gamelose", "Parties perdues depuis la création du héros.", "Games lost since the hero was made."),
]

# The labels with parameters.
FORMATTED = [
    ("RankingDateComputing", "Calculé le $Day/$Month à $Hour:$Minutes:$Secondes",
     "Computed on $Month/$Day at $Hour:$Minutes:$Secondes"),
]


# The short titles of the looks and weapons each class's models give (Data/3d/
# Heroes/<class>/<class>_<part>_<name>.nif, Data/3d/Weapons/<class>/<name>.nif),
# and of the special pieces ("custospe") the game center sells for each class,
# under the keys the custom-hero screen shows them by: the part lower-cased,
# "_", the class, "_", the name, "_MinTitle" (weapons "Weapon_<class>_<name>").
# Per class: (part, name, French, English).
ITEM_TITLES = {
    "Wizard": [
        ("body", "0", "Robe de novice", "Novice robe"),
        ("body", "01", "Robe étoilée", "Starry robe"),
        ("head", "0", "Tête nue", "Bare head"),
        ("head", "1", "Chapeau pointu", "Pointed hat"),
        ("hero", "0", "Allure du mage", "Wizard's bearing"),
        ("custospe", "0", "Sans ornement", "No ornament"),
        ("custospe", "1", "Écharpe étoilée", "Starry scarf"),
        ("Weapon", "00", "Bâton de chêne", "Oak staff"),
        ("Weapon", "01", "Bâton de cristal", "Crystal staff"),
    ],
    "Thief": [
        ("body", "0", "Tenue de cuir", "Leather outfit"),
        ("body", "01", "Tenue de nuit", "Night outfit"),
        ("head", "0", "Tête nue", "Bare head"),
        ("head", "1", "Capuche", "Hood"),
        ("hero", "0", "Allure du voleur", "Thief's bearing"),
        ("custospe", "0", "Sans ornement", "No ornament"),
        ("custospe", "1", "Cape d'ombre", "Shadow cloak"),
        ("Weapon", "00", "Dague courte", "Short dagger"),
        ("Weapon", "01", "Lames jumelles", "Twin blades"),
    ],
    "Executioner": [
        ("body", "0", "Cotte de mailles", "Chain mail"),
        ("body", "01", "Armure de plates", "Plate armour"),
        ("head", "0", "Tête nue", "Bare head"),
        ("head", "1", "Cagoule", "Executioner's hood"),
        ("hero", "0", "Allure du bourreau", "Executioner's bearing"),
        ("custospe", "0", "Sans ornement", "No ornament"),
        ("custospe", "1", "Tablier de cuir", "Leather apron"),
        ("Weapon", "00", "Hache large", "Broad axe"),
        ("Weapon", "01", "Grand couperet", "Great cleaver"),
    ],
}


def item_title_rows():
    return [("%s_%s_%s_MinTitle" % (part, hero_class, name), fr, en)
            for hero_class, titles in ITEM_TITLES.items() for part, name, fr, en in titles]


# The game center names the look parts by their categories ("Body", "Head"),
# and the shop's advert keys its items by the category as it comes.
CATALOGUE_CATEGORIES = {"body": "Body", "head": "Head", "custospe": "CustoSpe"}
# The weapons of the direct launch's own catalogue (Src/Thalk/DataInfo/
# ItemCatalogue.cpp), each the first model of its class.
CATALOGUE_WEAPONS = {"Wizard": "Staff", "Thief": "Dagger", "Executioner": "Axe"}


def catalogue_title_rows():
    """The same short titles under the keys that the game center's catalogue gives."""
    rows = []
    for hero_class, titles in ITEM_TITLES.items():
        for part, name, fr, en in titles:
            if part in CATALOGUE_CATEGORIES:
                rows.append(("%s_%s_%s_MinTitle" % (CATALOGUE_CATEGORIES[part], hero_class, name), fr, en))
            elif part == "Weapon" and name == "00":
                rows.append(("Weapon_%s_%s_MinTitle" % (hero_class, CATALOGUE_WEAPONS[hero_class]), fr, en))
    return rows


def class_rows():
    rows = []
    for key, french, english, strengths, weaknesses, schools, description in CLASSES:
        rows.append((key, french, english))
        for number, (fr, en) in enumerate(strengths, start=1):
            rows.append(("%s_Force%d" % (key, number), fr, en))
        for number, (fr, en) in enumerate(weaknesses, start=1):
            rows.append(("%s_Faiblesse%d" % (key, number), fr, en))
        for number, (fr, en, fr_text, en_text) in enumerate(schools, start=1):
            rows.append(("%s_School%d" % (key, number), fr, en))
            rows.append(("%s_School%d_Description" % (key, number), fr_text, en_text))
        rows.append(("%s_Description" % key, description[0], description[1]))
    return rows
