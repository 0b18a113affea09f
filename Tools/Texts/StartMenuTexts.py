"""The start menus' ticker links and the loading screen's stages:
(label, French, English). Read by MakeTexts.py, which appends those it does
not hold yet."""

LABELS = [
    # The top menu's ticker: each line links to its page.
    ("SKARVEL_SITE", "Le site de Skarvel : nouvelles, héros et cartes", "The Skarvel site: news, heroes and maps"),
    ("SKARVEL_FORUM", "Le forum des joueurs", "The players' forum"),
    ("SKARVEL_SUPPORT", "Une question, un souci ? Le support vous répond", "A question, a problem? Support answers"),
    # The loading screen's stages, under its progress bar.
    ("GameInitialisation", "Préparation de la partie", "Preparing the game"),
    ("MapLoading", "Chargement de la carte", "Loading the map"),
    ("MecaSceneLoading", "Chargement des mécanismes", "Loading the mechanisms"),
    ("MecaInitialisation", "Mise en place des mécanismes", "Setting up the mechanisms"),
    ("SeparatingStaticWorld", "Préparation du décor", "Preparing the scenery"),
    ("WaitingOtherPlayers", "En attente des autres joueurs", "Waiting for the other players"),
    # The top menu's hover hints the tabs' captions do not give.
    ("BACK_TO_WAITING_ROOM", "Retour à la salle d'attente", "Back to the waiting room"),
    ("DECONECT", "Se déconnecter", "Log out"),
    ("HELP", "L'aide de cet écran", "This screen's help"),
    # The top menu's short captions, where the tabs' usual labels do not fit.
    ("TAB_STATS", "Stats", "Stats"),
    ("TAB_LEARN", "Tutoriel", "Learn"),
    # The short titles of the elixirs, which the left menu's advert shows by their names.
    ("ElixirVie_MinTitle", "Élixir de vie", "Life elixir"),
    ("ElixirMana_MinTitle", "Élixir de mana", "Mana elixir"),
    ("ElixirDegats_MinTitle", "Élixir de force", "Damage elixir"),
]
