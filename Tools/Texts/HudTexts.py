"""The labels of the match HUD: the alerts of its middle line, and the title
and the description of each state effect of the hero panel, shown when the
cursor rests on its icon ("State_<name>_TITLE", "State_<name>_DESC"):
(label, French, English). Read by MakeTexts.py, which appends those it does
not hold yet."""

# name, French title, English title, French description, English description
STATE_TEXTS = [
    ("Slow", "Ralenti", "Slowed", "Le héros se déplace moins vite.", "The hero moves slower."),
    ("Haste", "Hâte", "Haste", "Le héros court et frappe plus vite.", "The hero runs and strikes faster."),
    ("Regeneration", "Régénération", "Regeneration", "Le héros regagne de la vie.", "The hero regains life."),
    ("Poison", "Empoisonné", "Poisoned", "Le poison ronge la vie du héros.", "Poison eats the hero's life."),
    ("Stun", "Étourdi", "Stunned", "Le héros ne peut plus agir.", "The hero cannot act."),
    ("Silence", "Silence", "Silenced", "Le héros ne peut plus lancer de sort.", "The hero cannot cast spells."),
    ("Invisibility", "Invisibilité", "Invisibility", "Les ennemis ne voient plus le héros.",
     "The enemies no longer see the hero."),
    ("Curse", "Malédiction", "Curse", "Chaque coup et la mort du héros coûtent de la vie à son attaquant.",
     "Each blow and the hero's death cost its attacker life."),
    ("Terror", "Terreur", "Terror", "Le héros fuit, pris de panique.", "The hero flees in panic."),
    ("ImmuneToMalediction", "Protection", "Protection", "Aucune malédiction ne touche le héros.",
     "No malediction touches the hero."),
    ("Fortitude", "Robustesse", "Fortitude", "Le héros a plus de vie.", "The hero has more life."),
    ("Invisible", "Caché", "Hidden", "Personne ne voit le héros.", "Nobody sees the hero."),
    ("Deaf", "Sourd", "Deaf", "Le héros n'entend plus rien.", "The hero hears nothing."),
    ("123Soleil", "1, 2, 3, soleil", "Red light", "Le héros qui bouge est repéré.", "A hero who moves is spotted."),
    ("Backstab", "Coup dans le dos", "Backstab", "Les coups portés dans le dos font double mal.",
     "Blows from behind hurt twice as much."),
    ("Precision", "Précision", "Precision", "Le héros porte plus de coups critiques.", "The hero lands more critical hits."),
    ("Evasion", "Esquive", "Evasion", "Le héros esquive mieux les coups.", "The hero dodges blows better."),
    ("Bleeding", "Saignement", "Bleeding", "Le héros saigne et guérit moins.", "The hero bleeds and heals less."),
]

# The alerts of the HUD's middle line (the preparation's end, refused orders,
# path finding, locks):
# label, French, English.
ALERT_TEXTS = [
    ("TIME_TO_GO", "C'est parti !", "Time to go!"),
    ("NoVisibleWay", "Aucun chemin visible", "No visible way there"),
    ("NoWay", "Impossible d'aller là", "You cannot go there"),
    ("NoAttack", "Impossible d'attaquer maintenant", "You cannot attack now"),
    ("NoManipulate", "Rien à manipuler ici", "Nothing to use here"),
    ("NoUseFx", "Impossible d'utiliser ceci maintenant", "You cannot use this now"),
    ("NoThrow", "Impossible de lancer maintenant", "You cannot throw now"),
    ("TargetDead", "La cible est morte", "The target is dead"),
    ("SwitchLock", "Ce mécanisme est verrouillé", "This switch is locked"),
    ("FxAlreadyChoosen", "Ce sort est déjà choisi", "This spell is already chosen"),
    ("InCooldown", "Pas encore prêt", "Not ready yet"),
    ("NotEnoughMana", "Pas assez de mana", "Not enough mana"),
    ("Silent", "Vous êtes réduit au silence", "You are silenced"),
    ("Terrorized", "Vous êtes terrorisé", "You are terrorised"),
    ("NoSleepCauseDoT", "Impossible de se reposer en perdant de la vie", "You cannot rest while losing life"),
    ("HandsAreFull", "Vos mains sont pleines", "Your hands are full"),
    ("ElixirAlreadyUsed", "Un élixir agit déjà", "An elixir is already at work"),
    ("CantUseElixir", "Impossible d'utiliser un élixir maintenant", "You cannot use an elixir now"),
    ("FXNotLaunchedEntraveState", "Impossible en étant entravé", "You cannot do that while rooted"),
]

# The random events' alerts: the warning before one, its announcement and its
# count-downs, its reminders and its end; and the line an old item's card
# ends with: label, French, English. Appended after every other label, so
# that the labels before keep their IDs.
EVENT_ALERT_TEXTS = [
    ("TreasureGameAnnonce", "Attention, un événement approche !", "Watch out, an event is coming!"),
    ("TreasureGameEnd", "L'événement est terminé", "The event is over"),
    ("TreasureGameCacheCacheAnnonce", "Cache-cache : la nuit tombe", "Hide and seek: night falls"),
    ("TreasureGameOnBoardAnnonce", "Caméra embarquée !", "On-board camera!"),
    ("TreasureGameSilenceAnnonce", "Silence : plus aucun sort", "Silence: no more spells"),
    ("TreasureGameUpsideDownAnnonce", "Le monde à l'envers !", "Upside down!"),
    ("TreasureGameDontTouchAnnonce", "Pas touche : ne touchez à rien !", "Hands off: touch nothing!"),
    ("TreasureGame123SoleilAnnonce", "1, 2, 3, soleil : ne bougez plus au signal", "Red light: freeze at the signal"),
    ("TreasureGame123SoleilA", "1...", "1..."),
    ("TreasureGame123SoleilB", "2...", "2..."),
    ("TreasureGame123SoleilC", "3...", "3..."),
    ("TreasureGame123SoleilD", "Soleil ! Plus un geste !", "Red light! Freeze!"),
    ("TreasureGameSpeedyAnnonce", "Vitesse : tout le monde accélère", "Speedy: everyone speeds up"),
    ("TreasureGameSpeedyA", "Prêts...", "Ready..."),
    ("TreasureGameSpeedyB", "Partez...", "Steady..."),
    ("TreasureGameSpeedyC", "Courez !", "Run!"),
    ("TreasureGameBombeAnnonce", "La bombe ! Passez-la avant qu'elle explose", "The bomb! Pass it on before it blows up"),
    ("TreasureGameBombeRappel", "La bombe tourne toujours !", "The bomb is still ticking!"),
    ("TreasureGameRerollAnnonce", "Les sorts sont rebattus : choisissez-en d'autres", "Spells reset: choose new ones"),
    ("OLD_ITEM", "Objet ancien : il n'est plus en vente.", "Old item: it is no longer sold."),
]

# The match result over the screen's middle once a team has won the rounds
# the match asks: label, French, English.
RESULT_TEXTS = [
    ("MATCH_WON", "Victoire !", "Victory!"),
    ("MATCH_LOST", "Défaite", "Defeat"),
]

# The titles of the cards of the items a hero owns and carries into a match
# (home's inventory's cards, the match's item buttons'), by the names the game
# center gives them: the consumables' are formatted texts, the charm's a
# plain label.
ITEM_CARD_TITLES = [
    ("ElixirVie_Title", "Élixir de vie", "Life elixir"),
    ("ElixirMana_Title", "Élixir de mana", "Mana elixir"),
    ("ElixirDegats_Title", "Élixir de force", "Damage elixir"),
    ("PotionVie_Title", "Potion de vie", "Life potion"),
    ("PotionMana_Title", "Potion de mana", "Mana potion"),
    ("PiegeDegats_Title", "Piège à dégâts", "Damage trap"),
]
FORMATTED = ITEM_CARD_TITLES
CHARM_CARD_TITLES = [("Luck_Title", "Grigri de chance", "Lucky charm")]


def rows(known):
    labels = []
    for name, french_title, english_title, french, english in STATE_TEXTS:
        labels.append(("State_%s_TITLE" % name, french_title, english_title))
        labels.append(("State_%s_DESC" % name, french, english))
    labels += ALERT_TEXTS + RESULT_TEXTS + CHARM_CARD_TITLES
    return [row for row in labels if row[0] not in known]
