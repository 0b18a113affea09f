#!/usr/bin/env python3
"""Writes the localised texts, from the tables below and those of the modules
beside it, into the two places the game reads them from: the main database's
script (DB/Main.sql: the message boxes and the layouts' labels, by label or by
ID) and the GUI's two spreadsheets (Local/Strings.xml, Local/FormatedStrings.xml:
the texts the screens' code sets). The spreadsheets' hand-written worksheets stay
as they are; this generator owns the worksheet named "Generated".
    Tools/Texts/MakeTexts.py Data           writes the three files under Data
    Tools/Texts/MakeTexts.py --check Data   fails when one of them differs
A label given twice with different texts (by two modules, or by a module and a
hand-written worksheet) is an error: every label has one text per language."""
import os
import re
import sys
from xml.sax.saxutils import escape, unescape

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import GeneratedFiles  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import OptionTexts  # noqa: E402
import EndStatsTexts  # noqa: E402
import ChatTexts  # noqa: E402
import RoomTexts  # noqa: E402
import FriendsTexts  # noqa: E402
import HomeTexts  # noqa: E402
import JoinTexts  # noqa: E402
import HeroTexts  # noqa: E402
import HudTexts  # noqa: E402
import StartMenuTexts  # noqa: E402

def unique(rows):
    """The rows with each label once, in the order of its first row, and a line
    for each later row that gives a label other texts."""
    first, out, conflicts = {}, [], []
    for label, french, english in rows:
        if label not in first:
            first[label] = (french, english)
            out.append((label, french, english))
        elif first[label] != (french, english):
            conflicts.append("%s: %r, then %r" % (label, first[label], (french, english)))
    return out, conflicts


# Label -> (French, English), in ID order from 1.
LOCALIZED = [
    ("MENU_PLAY", "Jouer", "Play"),
    ("MENU_OPTIONS", "Options", "Options"),
    ("MENU_QUIT", "Quitter", "Quit"),
    ("MENU_BACK", "Retour", "Back"),
    ("MENU_OK", "OK", "OK"),
    ("MENU_CANCEL", "Annuler", "Cancel"),
    ("MSGBOX_ERROR_TITLE", "Erreur", "Error"),
    # The error box: its text's prefix and the question after it.
    ("MSGBOX_ERROR_PREFIX", "ERREUR : ", "ERROR : "),
    ("MSGBOX_EXIT_QUESTION", "Voulez-vous quitter le jeu ?", "Do you want to exit ?"),
    ("MSGBOX_CONNECTION_LOST", "La connexion au serveur a été perdue.", "The connection to the server was lost."),
    ("MSGBOX_QUIT_CONFIRM", "Voulez-vous vraiment quitter le jeu ?", "Do you really want to quit the game?"),
    ("MSGBOX_VERSION_MISMATCH", "La version du jeu ne correspond pas à celle du serveur.",
     "The game's version does not match the server's."),
    ("LOADING", "Chargement...", "Loading..."),
    ("OPTIONS_LANGUAGE", "Langue", "Language"),
    # The captions of the shared boxes' buttons.
    ("OK", "OK", "OK"),
    ("YES", "Oui", "Yes"),
    ("NO", "Non", "No"),
    # The top menu's disconnection question.
    ("DECO_CONFIRM_TITLE", "Déconnexion", "Disconnect"),
    ("DECO_CONFIRM", "Voulez-vous vraiment vous déconnecter ?", "Do you really want to disconnect?"),
    # The box a client sees when the host leaves a match.
    ("TITLE_HOSTDISCONNECTED_ERROR", "Hôte déconnecté", "Host disconnected"),
    ("HOSTDISCONNECTED_ERROR", "L'hôte a quitté la partie : elle est terminée.", "The host left the game: it is over."),
    # The box that a level script opens ("MSGBOX" game action).
    ("SCRIPT_MSGBOX_TITLE", "Une voix dans la salle", "A voice in the hall"),
    ("SCRIPT_MSGBOX_TEXT", "Le gardien de la salle vous observe. Continuer ?",
     "The keeper of the hall is watching you. Go on?"),
    # The start menus' pop-ups: the tab bar, the user and hero windows.
    ("POPUP_TAB_MENUS", "Menus", "Menus"),
    ("POPUP_CLOSE", "x", "x"),
    ("POPUP_USER_TITLE", "Joueur", "Player"),
    ("POPUP_HERO_STORY", "Histoire", "Story"),
    ("POPUP_HERO_STATISTICS", "Statistiques", "Statistics"),
    ("POPUP_HERO_REWARDS", "Récompenses", "Rewards"),
    ("POPUP_HERO_SPELLS", "Sorts", "Spells"),
    ("POPUP_HERO_CHARACTERISTICS", "Caractéristiques", "Characteristics"),
    ("POPUP_PREVIOUS", "<", "<"),
    ("POPUP_NEXT", ">", ">"),
    ("TITLE_POPUP_NOMOREPOPUP", "Trop de fenêtres", "Too many pop-ups"),
    ("TEXT_POPUP_NOMOREPOPUP", "Huit fenêtres sont déjà ouvertes : fermez-en une pour en ouvrir une autre.",
     "Eight pop-ups are open already: close one to open another."),
    ("CARAC_PV", "Vie", "Life"),
    ("CARAC_PM", "Mana", "Mana"),
    ("CARAC_REGENV", "Régénération de vie", "Life regeneration"),
    ("CARAC_REGENM", "Régénération de mana", "Mana regeneration"),
    ("CARAC_DG", "Dégâts", "Damage"),
    ("CARAC_AR", "Armure", "Armour"),
    ("CARAC_RE", "Résistance", "Resistance"),
    ("CARAC_FUMBLE", "Maladresse", "Fumble"),
    ("CARAC_CRITIQUE", "Coup critique", "Critical hit"),
    ("CARAC_VD", "Vitesse de déplacement", "Moving speed"),
    ("CARAC_VA", "Vitesse d'attaque", "Attack speed"),
    ("CARAC_PORT", "Portée", "Range"),
    # The chats: their channels, help, refusals and errors.
    ("CHAT_CHANNEL_ALL", "Tous", "All"),
    ("CHAT_CHANNEL_TEAM", "Équipe", "Team"),
    ("CHAT_CHANNEL_TRAITOR", "Traître", "Traitor"),
    ("CHAT_CHANNEL_SPECIAL", "Spécial", "Special"),
    ("CHAT_MESSAGE_UNAVAILABLE_CHANNEL_WITHIN_FILTER", "Ce canal n'est pas disponible dans cet onglet.",
     "This channel is not available in this tab."),
    ("CHAT_MESSAGE_UNAVAILABLE_CHANNEL_NOT_IN_GROUP", "Vous n'êtes ni dans un groupe ni dans une partie.",
     "You are neither in a group nor in a game."),
    ("CHAT_COMMAND_UNKNOWN_COMMAND", "Commande inconnue.", "Unknown command."),
    ("CHAT_COMMAND_INVALID_SYNTAX", "Commande mal formée.", "Badly formed command."),
    ("SERVER_OPERATION_IMMINENT", "Une opération sur le serveur est imminente.", "A server operation is imminent."),
    ("TELL_TITLE", "/t <nom> <texte> ou @<nom> <texte> : message privé",
     "/t <name> <text> or @<name> <text>: private message"),
    ("PING_TITLE", "/ping : le ping des joueurs de la partie", "/ping: the ping of the game's players"),
    ("INVITE_TITLE", "/invite <nom> : inviter un joueur dans le groupe", "/invite <name>: invite a player to the group"),
    ("TITLE_CHAT_MAX_COUNT", "Doucement !", "Slow down!"),
    ("TEXT_CHAT_MAX_COUNT", "Vous envoyez trop de messages : attendez vingt secondes.",
     "You are sending too many messages: wait twenty seconds."),
    # The right-click menu on players.
    ("RIGHTCLICK_SPEAK", "Chuchoter", "Whisper"),
    ("RIGHTCLICK_ADDBLACKLIST", "Ignorer", "Ignore"),
    ("RIGHTCLICK_ADDFRIEND", "Ajouter aux amis", "Add as friend"),
    ("RIGHTCLICK_DELFRIEND", "Retirer des amis", "Remove friend"),
    ("RIGHTCLICK_DELBLACKLIST", "Ne plus ignorer", "Stop ignoring"),
    ("RIGHTCLICK_INVGRP", "Inviter dans le groupe", "Invite to the group"),
    ("RIGHTCLICK_INFOS", "Voir le héros", "See the hero"),
    ("RIGHTCLICK_JOINGAME", "Rejoindre la partie", "Join the game"),
    ("RIGHTCLICK_CREATEMAP", "Créer une partie", "Create a game"),
    # The match screen's button that shows the teams.
    ("TEAM", "Équipes", "Teams"),
]

# The hero pop-up's statistics: key -> (French, English); each gives the line's
# name "STATS_<key>" and its hint "description_<key>".
HERO_STATISTICS = [
    ("gamewin", "Parties gagnées", "Games won"), ("gameloose", "Parties perdues", "Games lost"),
    ("ratiowinloose", "Gagnées / perdues", "Won / lost"), ("herokilled", "Héros tués", "Heroes killed"),
    ("death", "Morts", "Deaths"), ("ratiokilldeath", "Tués / morts", "Kills / deaths"),
    ("durationcarried", "Trésor porté", "Treasure carried"),
    ("distcarried", "Trajet du trésor", "Treasure distance"),
    ("distwalk", "Chemin parcouru", "Distance walked"), ("critic", "Coups critiques", "Critical hits"),
    ("fumble", "Maladresses", "Fumbles"), ("rationcriticfumble", "Critiques / maladresses", "Criticals / fumbles"),
    ("cratedestroy", "Caisses brisées", "Crates broken"), ("dooropen", "Portes ouvertes", "Doors opened"),
    ("doorclosed", "Portes fermées", "Doors closed"), ("firsttreasure", "Premier au trésor", "First to treasure"),
    ("exittreasure", "Trésors sortis", "Treasures taken out"),
    ("ratiowinexit", "Victoires / trésors sortis", "Wins / treasures out"),
    ("lovegain", "Amour gagné", "Love gained"), ("lovelose", "Amour perdu", "Love lost"),
    ("ratiolovegainlose", "Amour gagné / perdu", "Love gained / lost"),
    ("consecutivekill", "Victimes d'affilée", "Kills in a row"), ("consecutivedead", "Morts d'affilée", "Deaths in a row"),
    ("ratioconseckilldead", "Série de victimes / de morts", "Kill streak / death streak"),
    ("cowreceive", "Vaches reçues", "Cows received"), ("cowcanonuse", "Canon à vaches tiré", "Cow cannon fired"),
    ("sleep", "Sommes", "Naps"), ("gameplayed", "Parties jouées", "Games played"),
    ("roundlose", "Manches perdues", "Rounds lost"), ("roundwin", "Manches gagnées", "Rounds won"),
    ("moneywin", "Argent gagné", "Money won"), ("bosskill", "Boss tués", "Bosses killed"),
    ("minibosskill", "Gardiens tués", "Guardians killed"), ("patrolkill", "Patrouilles tuées", "Patrols killed"),
    ("healgiven", "Soins donnés", "Healing given"), ("damagegiven", "Dégâts infligés", "Damage dealt"),
    ("taketreasure", "Trésors pris", "Treasures taken"), ("throwtreasure", "Trésors lancés", "Treasures thrown"),
]
# The reward categories: name -> (French, English), each with 32 levels.
HERO_REWARDS = [
    ("tutodone", "Apprentissage", "Training"), ("hostandplay", "Hôte", "Host"),
    ("joinandplay", "Invité", "Guest"), ("gameplayed", "Habitué", "Regular"), ("gamewin", "Vainqueur", "Victor"),
    ("gamelose", "Beau joueur", "Good loser"), ("herokilled", "Chasseur", "Hunter"), ("death", "Martyr", "Martyr"),
    ("distcarried", "Porteur", "Carrier"), ("consumedpotion", "Buveur", "Drinker"),
    ("consumedtrap", "Imprudent", "Reckless"), ("cratedestroy", "Casseur", "Breaker"),
    ("bombdead", "Artificier", "Blaster"), ("critic", "Précis", "Precise"), ("fumble", "Maladroit", "Clumsy"),
    ("cowreceive", "Vacher", "Cowherd"), ("distwalk", "Marcheur", "Walker"), ("dooropen", "Portier", "Doorkeeper"),
    ("doorclosed", "Verrou", "Bolt"), ("consecutivekill", "Implacable", "Relentless"),
    ("healgiven", "Guérisseur", "Healer"), ("damagegiven", "Cogneur", "Bruiser"),
    ("taketreasure", "Pillard", "Raider"), ("throwtreasure", "Lanceur", "Thrower"),
]
REWARD_LEVELS = 32


def hero_pop_up_labels():
    rows = [
        ("TITLE_POPUP_GETHEROINFO", "Héros", "Hero"),
        ("TEXT_POPUP_GETHEROINFO", "Demande du héros...", "Asking for the hero..."),
        ("TITLE_POPUP_GETHEROSTATS", "Héros", "Hero"),
        ("TEXT_POPUP_GETHEROSTATS", "Demande de ses statistiques...", "Asking for its statistics..."),
        ("TITLE_POPUP_GETHEROREWARD", "Héros", "Hero"),
        ("TEXT_POPUP_GETHEROREWARD", "Demande de ses récompenses...", "Asking for its rewards..."),
        ("TITLE_ERROR_POPUP_GETHEROINFO", "Héros introuvable", "Hero not found"),
        ("TEXT_ERROR_POPUP_GETHEROINFO", "Le serveur n'a pas donné ce héros.", "The server did not give this hero."),
        ("SORTS", "Sorts", "Spells"), ("STORY", "Histoire", "Story"), ("STATS", "Statistiques", "Statistics"),
        ("RECOMP", "Récompenses", "Rewards"), ("CARAC", "Caractéristiques", "Characteristics"),
        ("OBTAIN", "Obtenue", "Obtained"),
        ("reward_None_level_0", "Aventurier", "Adventurer"),
        ("reward_None_hint", "Le début de toute aventure.", "Where every adventure starts."),
    ]
    for key, french, english in HERO_STATISTICS:
        rows.append(("STATS_" + key, french, english))
        rows.append(("description_" + key, french + " depuis la création du héros.",
                     english + " since the hero was made."))
    for key, french, english in HERO_REWARDS:
        rows.append(("reward_%s_hint" % key, "Récompense : %s." % french, "Reward: %s." % english))
        # The category's next level, still to reach.
        rows.append(("reward_%s_unknown" % key, "%s, niveau suivant" % french, "%s, next level" % english))
        for level in range(1, REWARD_LEVELS + 1):
            rows.append(("reward_%s_level_%d" % (key, level), "%s, niveau %d" % (french, level),
                         "%s, level %d" % (english, level)))
    return rows


def unique_rows(labels):
    """A module's labels in order, each key once (its first text)."""
    have = set()
    out = []
    for row in labels:
        if row[0] not in have:
            have.add(row[0])
            out.append(row)
    return out


LOCALIZED += hero_pop_up_labels()
LOCALIZED += unique_rows(OptionTexts.LABELS + OptionTexts.KEYS)
LOCALIZED += unique_rows(RoomTexts.LABELS)

# The spell and item cards: the FX definitions' categories, launch types and
# affected targets, the item kinds, and the empty spell slot.
CARD_LABELS = [
    ("Alteration", "Altération", "Alteration"), ("Augmentation", "Augmentation", "Augmentation"),
    ("Reduction", "Réduction", "Reduction"), ("Malediction", "Malédiction", "Curse"),
    ("Benediction", "Bénédiction", "Blessing"), ("Dispell", "Dissipation", "Dispel"),
    ("Degat", "Dégâts", "Damage"), ("Soin", "Soin", "Healing"), ("Special", "Spécial", "Special"),
    ("Invocation", "Invocation", "Summoning"), ("Unknown", "Inconnu", "Unknown"),
    ("Target", "Sur une cible", "On a target"), ("Area", "Sur une zone", "On an area"),
    ("Passive", "Passif", "Passive"), ("Activable", "Activable", "Activable"),
    ("ActivableOnOff", "Activable et désactivable", "On and off"), ("MecaSwitch", "Mécanisme", "Mechanism"),
    ("Friends", "Alliés", "Friends"), ("FriendsNotMe", "Alliés sauf soi", "Friends but me"),
    ("Ennemies", "Ennemis", "Enemies"), ("All", "Tous", "All"),
    ("EnnemiesWithTraps", "Ennemis et pièges", "Enemies and traps"),
    ("AllWithTraps", "Tous et pièges", "All and traps"), ("AllNotMe", "Tous sauf soi", "All but me"),
    ("Me", "Soi", "Me"), ("Dest", "Destination", "Destination"),
    ("FromMeca", "Depuis un mécanisme", "From a mechanism"),
    ("Consommable", "Consommable", "Consumable"), ("GriGris", "Gri-gri", "Charm"), ("Weapon", "Arme", "Weapon"),
    ("CustoSpe", "Apparence", "Look"), ("Body", "Corps", "Body"), ("Hero", "Héros", "Hero"), ("Head", "Tête", "Head"),
    ("ActiveSort_Title", "Emplacement libre", "Free slot"),
    ("ActiveSort_Description", "Choisissez un sort dans la boutique pour cet emplacement.",
     "Pick a spell in the shop for this slot."),
    ("NoActiveSort_Title", "Emplacement vide", "Empty slot"),
    ("NoActiveSort_Description", "Ouvrez la boutique des sorts pour y placer un sort.",
     "Open the spell shop to put a spell here."),
]
LOCALIZED += CARD_LABELS

# The hero pop-up's characteristic lines: the statistics tool tip's texts.
CHARACTERISTIC_TIPS = [
    ("Life", "Vie", "Life", "Les points de vie du héros.", "The hero's life points."),
    ("armor", "Armure", "Armour", "Réduit les dégâts physiques reçus.", "Lowers the physical damage taken."),
    ("Mana", "Mana", "Mana", "Le mana que coûtent les sorts.", "The mana the spells cost."),
    ("regen_life", "Régénération de vie", "Life regeneration", "La vie rendue chaque seconde.",
     "The life given back each second."),
    ("regen_mana", "Régénération de mana", "Mana regeneration", "Le mana rendu chaque seconde.",
     "The mana given back each second."),
    ("attack_damages", "Dégâts", "Damage", "Les dégâts de l'arme.", "The weapon's damage."),
    ("resistance", "Résistance", "Resistance", "Réduit les dégâts magiques reçus.", "Lowers the magic damage taken."),
    ("fumble", "Maladresse", "Fumble", "La chance de rater son coup.", "The chance to miss a blow."),
    ("critic", "Critique", "Critical", "La chance d'un coup critique.", "The chance of a critical blow."),
    ("moving_speed", "Vitesse de déplacement", "Moving speed", "La vitesse de marche.", "The walking speed."),
    ("attack_speed", "Vitesse d'attaque", "Attack speed", "Le rythme des coups.", "The pace of the blows."),
    ("attack_range", "Portée", "Range", "La portée de l'attaque.", "The reach of the attack."),
]
LOCALIZED += [(stem + "_Title", french, english) for stem, french, english, _fd, _ed in CHARACTERISTIC_TIPS]
LOCALIZED += [(stem + "_Description", french, english) for stem, _ft, _et, french, english in CHARACTERISTIC_TIPS]

# The start menus: the login screen, its boxes and the login chain's waiting
# boxes, the notices, the top menu's captions and boxes, the loading screen,
# the first-visit help of the screens built so far.
START_MENUS = [
    ("LOGIN", "Compte", "Account"),
    ("MDP", "Mot de passe", "Password"),
    ("CREATEACCOUNT", "Créer un compte", "Create an account"),
    ("FORGET", "Mot de passe oublié ?", "Forgot your password?"),
    ("CONNECT", "Connexion", "Log in"),
    ("WEBSITE", "Site du jeu", "Game website"),
    ("WAITING_LOGIN", "Connexion", "Logging in"),
    ("WAITING_LOGIN_DESC", "Vérification du compte...", "Checking the account..."),
    ("TITLE_ENTERLOGINPASS", "Compte", "Account"),
    ("TEXT_ENTERLOGINPASS", "Entrez votre compte et votre mot de passe.", "Enter your account and password."),
    ("TITLE_UNKNOWN", "Erreur", "Error"),
    ("TEXT_UNKNOWN", "Le serveur a refusé la demande.", "The server refused the request."),
    ("TITLE_CALLTIMEOUT", "Pas de réponse", "No answer"),
    ("TEXT_CALLTIMEOUT", "Le serveur n'a pas répondu à temps.", "The server did not answer in time."),
    ("LOGINOUT", "Déconnexion", "Logging out"),
    ("LOGINOUT_DESC", "Fermeture de la session...", "Closing the session..."),
    ("TITLE_SERVERCONNECTLOST", "Connexion perdue", "Connection lost"),
    ("TEXT_SERVERCONNECTLOST", "La connexion au serveur a été perdue.", "The connection to the server was lost."),
    ("TITLE_HOSTLOST", "Hôte perdu", "Host lost"),
    ("TEXT_HOSTLOST", "L'hôte de la partie est parti.", "The game's host has left."),
    ("TITLE_GETNEWSFAILED", "Nouvelles", "News"),
    ("TEXT_GETNEWSFAILED", "Les nouvelles n'ont pas pu être lues.", "The news could not be read."),
    ("PARTYOF", "Partie de ", "Game of "),
    ("HERO_LIST", "Héros", "Heroes"),
    ("GET_HERO_LIST", "Lecture de vos héros...", "Reading your heroes..."),
    ("TITLE_GET_FRIEND_LIST", "Amis", "Friends"),
    ("GET_FRIEND_LIST", "Lecture de vos amis...", "Reading your friends..."),
    ("TITLE_GET_BLACKLIST", "Ignorés", "Ignored"),
    ("GET_BLACKLIST", "Lecture de vos ignorés...", "Reading your ignored users..."),
    ("TITLE_HERO_SPEC", "Équipement", "Equipment"),
    ("HERO_SPEC", "Lecture des équipements...", "Reading the equipment..."),
    ("TITLE_GET_INVENTORY", "Inventaire", "Inventory"),
    ("TEXT_GET_INVENTORY", "Lecture de votre inventaire...", "Reading your inventory..."),
    ("QUIT_CONFIRM_TITLE", "Quitter", "Quit"),
    ("QUIT_CONFIRM", "Voulez-vous vraiment quitter le jeu ?", "Do you really want to quit the game?"),
    ("BETA_VERSION", "Version bêta ", "Beta version "),
    ("COMMENT", "Le niveau", "The level"),
    ("Demo_Tokyo_MapDescription", "Deux salles et un couloir fermé d'une porte.",
     "Two rooms and a corridor behind a door."),
    ("TITLE_HELP_LOGIN", "Bienvenue", "Welcome"),
    ("HELP_LOGIN", "Entrez votre compte et votre mot de passe, puis Connexion.",
     "Enter your account and password, then Log in."),
    ("TITLE_HELP_HOME", "Votre maison", "Your home"),
    ("HELP_HOME", "Ici vivent vos héros. Les onglets du haut mènent aux autres écrans.",
     "Your heroes live here. The tabs at the top lead to the other screens."),
    ("PERSO", "Héros", "Heroes"),
    ("HOME", "Accueil", "Home"),
    ("MAIL", "Courrier", "Mail"),
    ("MARKET", "Amis", "Friends"),
    ("GUILD", "Guilde", "Guild"),
    ("OPTIONS", "Options", "Options"),
    ("MAP", "Carte", "Map"),
    ("SEARCH", "Chercher", "Search"),
    ("REPLAY", "Replays", "Replays"),
    ("LEARN", "Apprendre", "Learn"),
    ("SEARCHGAME", "Trouver", "Find"),
    ("CREATEGAME", "Créer", "Create"),
    ("WAITINGROOM", "Salle", "Room"),
    ("DECO", "Déco", "Log out"),
    ("QUIT", "Quitter", "Quit"),
    # The left menu's shop advert: its captions and the shop button's hint.
    ("PUB_CUSTO", "Nouveau à la boutique", "New in the shop"),
    ("PUB_CONSOMMABLE", "À la boutique", "In the shop"),
    ("GOTOSHOP", "Aller à la boutique", "Go to the shop"),
]
LOCALIZED += START_MENUS
LOCALIZED += unique_rows(EndStatsTexts.all_rows())
LOCALIZED += unique_rows(FriendsTexts.LABELS)
LOCALIZED += unique_rows(HomeTexts.LABELS)
LOCALIZED += unique_rows(JoinTexts.LABELS)
LOCALIZED += unique_rows(HeroTexts.LABELS + HeroTexts.class_rows() + HeroTexts.item_title_rows())

FORMATTED = [
    ("MSGBOX_PLAYER_KICKED", "$PLAYERNAME a été exclu de la partie.", "$PLAYERNAME was kicked from the game."),
    ("MSGBOX_SERVER_MESSAGE", "Message du serveur : $MESSAGE", "Server message: $MESSAGE"),
    # The lobby host's notice when a player's copy of the level differs.
    ("KICK_BAD_LEVEL_INFOS", "$PLAYERNAME n'a pas la même version du niveau.",
     "$PLAYERNAME does not have the same version of the level."),
    # The match log's line when a player leaves mid-match.
    ("INGAME_PLAYER_DISCONNECTED", "$PLAYERNAME ($HERONAME) a quitté la partie.",
     "$PLAYERNAME ($HERONAME) left the game."),
    ("GC_SERVER_EXCEPTION_MESSAGINGRECIPIENTBLACKLISTED", "$RECIPIENTNAME est dans votre liste d'ignorés.",
     "$RECIPIENTNAME is in your ignore list."),
    # The units of the hero pop-up's statistics.
    ("SEC", "$VALUE s", "$VALUE s"),
    ("KM", "$VALUE km", "$VALUE km"),
    ("MH", "$VALUE pièces", "$VALUE coins"),
    # The spell cards' titles and descriptions of the FX definitions follow the list.
    # The information line and a charm's uses on the spell and item cards.
    ("FXInfoSup", "$FXCategory - $FXLaunchType - $FXAffectedTarget", "$FXCategory - $FXLaunchType - $FXAffectedTarget"),
    ("RemainingGrigriUse", "Utilisations restantes : $RemainingUse", "Uses left: $RemainingUse"),
] + OptionTexts.FORMATTED + RoomTexts.FORMATTED + FriendsTexts.FORMATTED


# The spell cards: each FX definition's title and description (French,
# English), formatted texts (a title may name $CompetencePoint, a description
# the FX's display values).
FX_TEXTS = [
    ("Fireball", "Boule de feu", "Fireball", "Une boule de feu qui brûle la cible.", "A ball of fire that burns the target."),
    ("FrostBolt", "Trait de givre", "Frost bolt", "Blesse et ralentit la cible.", "Hurts and slows the target."),
    ("Silence", "Silence", "Silence", "La cible ne peut plus lancer de sort.", "The target cannot cast spells."),
    ("Dispel", "Dissipation", "Dispel", "Retire les malédictions de la cible.",
     "Removes the target's curses."),
    ("PoisonBlade", "Lame empoisonnée", "Poison blade", "Empoisonne la cible.", "Poisons the target."),
    ("Vanish", "Disparition", "Vanish", "Le voleur devient invisible.", "The thief turns invisible."),
    ("Sprint", "Sprint", "Sprint", "Court plus vite un moment.", "Runs faster for a while."),
    ("Ambush", "Embuscade", "Ambush", "Frappe une cible par surprise.", "Strikes a target by surprise."),
    ("Stomp", "Piétinement", "Stomp", "Frappe le sol et étourdit autour.", "Strikes the ground and stuns around."),
    ("Roar", "Rugissement", "Roar", "Effraie les ennemis proches.", "Frightens the enemies nearby."),
    ("Hex", "Maléfice", "Hex", "Maudit la cible.", "Curses the target."),
    ("Bulwark", "Rempart", "Bulwark", "Protège un allié.", "Shields a friend."),
    ("LifeElixir", "Élixir de vie", "Life elixir", "Rend de la vie.", "Gives life back."),
    ("ManaElixir", "Élixir de mana", "Mana elixir", "Rend du mana.", "Gives mana back."),
    ("Teleport", "Téléportation", "Teleport", "Transporte le lanceur ailleurs.", "Carries the caster elsewhere."),
    ("ThornAura", "Aura d'épines", "Thorn aura", "Blesse qui frappe le héros.", "Hurts whoever strikes the hero."),
    ("ManaShield", "Bouclier de mana", "Mana shield", "Le mana absorbe les coups.", "Mana takes the blows."),
    ("TrapFire", "Piège de feu", "Fire trap", "Brûle qui marche dessus.", "Burns whoever steps on it."),
    ("FXProjectilCow", "Vache volante", "Flying cow", "Une vache tirée par le canon.", "A cow shot by the cannon."),
    ("Mine", "Mine", "Mine", "Pose une mine au sol.", "Lays a mine on the ground."),
    ("MineBlast", "Explosion de mine", "Mine blast", "La mine explose.", "The mine blows up."),
    ("Totem", "Totem", "Totem", "Dresse un totem.", "Raises a totem."),
    ("TotemAura", "Aura du totem", "Totem aura", "Ralentit les ennemis proches du totem.", "Slows the enemies near the totem."),
    ("CrateBurst", "Caisse éclatée", "Crate burst", "La caisse éclate.", "The crate bursts."),
    ("MonsterBolt", "Trait du monstre", "Monster bolt", "Le tir d'un monstre.", "A monster's shot."),
    ("Confiotte_Projectil", "Pot de confiture", "Jam pot", "Un pot de confiture lancé.", "A thrown jam pot."),
    ("ChuteDetoile", "Chute d'étoile", "Falling star", "Une étoile tombe sur la cible.", "A star falls on the target."),
    ("Fourberie", "Fourberie", "Trickery", "Le voleur gagne en ruse.", "The thief grows craftier."),
    ("CoupDeBoule", "Coup de boule", "Headbutt", "Un coup de tête.", "A blow of the head."),
    ("MagicStar", "Étoile magique", "Magic star", "Une étoile qui blesse la cible.", "A star that hurts the target."),
    ("Rock_Ball", "Boule de roc", "Rock ball", "Un roc lancé.", "A thrown rock."),
    ("FortAlamo", "Fort Alamo", "Fort Alamo", "Protège les alliés de la zone.", "Shields the friends in the area."),
    ("Item_MineSlow", "Mine de glu", "Glue mine", "Ralentit qui passe.", "Slows whoever passes."),
    ("BrouillardEpais", "Brouillard épais", "Thick fog", "Un brouillard qui réduit au silence les ennemis de la zone.",
     "A fog that silences the enemies in the area: no spells while it lasts."),
    ("Drain_Infernal", "Drain infernal", "Infernal drain", "Vole la vie de la cible.", "Steals the target's life."),
    ("TaMereElleadelaBarbe", "Insulte", "Insult", "Vexe la cible.", "Vexes the target."),
    ("CommeUnRock", "Comme un roc", "Like a rock", "Le héros résiste mieux.", "The hero stands firmer."),
    ("HopCpourmoi", "Hop, c'est pour moi", "Mine now", "Prend l'objet de la cible.", "Takes the target's object."),
    ("Jsuisplusla_Jsuisla", "Parti, revenu", "Gone, back", "Le héros disparaît et reparaît au point choisi.",
     "The hero vanishes and reappears at the chosen point."),
    ("Cercledefeu", "Cercle de feu", "Ring of fire", "Brûle tout autour.", "Burns all around."),
    ("Sautdansletas", "Saut dans le tas", "Leap in", "Le héros saute dans la mêlée.", "The hero leaps into the fray."),
    ("Sautdansletas_Result", "Atterrissage", "Landing", "Frappe à l'arrivée.", "Strikes on landing."),
    ("ChirurgieAveugle", "Chirurgie aveugle", "Blind surgery", "Le voleur se recoud à l'aveugle : il se soigne, ou se blesse, au hasard.",
     "The thief stitches himself up blind: he heals, or hurts, himself at random."),
    ("ChirurgieAveugle_1", "Chirurgie réussie", "Surgery done", "Le voleur est soigné.", "The thief is healed."),
    ("ChirurgieAveugle_2", "Chirurgie ratée", "Surgery failed", "Le voleur est blessé.", "The thief is hurt."),
    ("Summon_Vegas", "Invocation", "Summoning", "Invoque une créature.", "Summons a creature."),
    ("ChestLove", "Amour du coffre", "Chest love", "Le coffre aime son équipe.", "The chest loves its team."),
    ("LimitationDeVitesse", "Limitation de vitesse", "Speed limit", "Blesse et ralentit longtemps la cible.",
     "Hurts the target and slows it for long."),
    ("Halte", "Halte !", "Halt!", "Un trait qui blesse et étourdit la cible.", "A bolt that hurts and stuns the target."),
    ("ArcaneOrb", "Orbe des arcanes", "Arcane orb", "Un orbe qui file tout droit et blesse qui il touche.",
     "An orb that flies straight on and hurts whoever it touches."),
    ("Summon_Gunter", "Appel du sbire", "Call the henchman", "Invoque près du sorcier un sbire sauvage, qui attaque le premier héros qu'il voit, sorcier compris.",
     "Summons a wild henchman near the wizard, who attacks the first hero he sees, the wizard too."),
    ("Lancer_de_Couteau", "Lancer de couteau", "Knife throw", "Une volée de couteaux sur la cible.",
     "A volley of knives at the target."),
    ("VosPapiers", "Vos papiers !", "Your papers!", "Un nuage qui empoisonne les ennemis de la zone.",
     "A cloud that poisons the enemies in the area."),
    ("PrecisPointuAffute", "Précis, pointu, affûté", "Keen and sharp", "Le voleur porte plus de coups critiques.",
     "The thief lands more critical hits."),
    ("JmeDonneLeSpeed", "J'me donne le speed", "Full speed", "Court plus vite et esquive mieux un moment.",
     "Runs faster and dodges better for a while."),
    ("360DeMammouth", "360 du mammouth", "Mammoth spin", "Un tour de hache qui frappe tout autour.",
     "A spin of the axe that strikes all around."),
    ("Fissure", "Fissure", "Fissure", "Fend le sol sous la cible, qui reste étourdie.",
     "Splits the ground under the target, which is left stunned."),
    ("MaledictionduSang", "Malédiction du sang", "Blood curse", "La cible saigne et guérit moins.",
     "The target bleeds and heals less."),
    ("DefenseurCentral", "Défenseur central", "Centre back", "Une chaîne qui retient l'ennemi et le blesse.",
     "A chain that holds the enemy back and hurts it."),
]
FORMATTED += [(name + "_Title", french_title, english_title) for name, french_title, english_title, _f, _e in FX_TEXTS]
FORMATTED += [(name + "_Description", french, english) for name, _ft, _et, french, english in FX_TEXTS]
FORMATTED += EndStatsTexts.FORMATTED
LOCALIZED += unique_rows(ChatTexts.LABELS)
LOCALIZED += HudTexts.rows(set())
LOCALIZED += unique_rows(StartMenuTexts.LABELS)
# The box every player of a match sees once the machines' games no longer agree.
LOCALIZED += [
    ("TITLE_ERROR_DESYNCRO", "Désynchronisation", "Desynchronisation"),
    ("ERROR_DESYNCRO", "Les machines des joueurs ne jouent plus la même partie : le match est terminé.",
     "The players' machines no longer play the same game: the match is over."),
]
# The box of a network error while a match loads; the reason follows the text.
LOCALIZED += [
    ("TITLE_NETWORK_ERROR", "Erreur réseau", "Network error"),
    ("NETWORK_ERROR", "Le chargement du match a échoué sur le réseau", "The match failed to load over the network"),
]
LOCALIZED += unique_rows(HeroTexts.catalogue_title_rows())
FORMATTED += ChatTexts.formatted(set())
FORMATTED += HomeTexts.FORMATTED
FORMATTED += JoinTexts.FORMATTED
FORMATTED += HeroTexts.FORMATTED
FORMATTED += HudTexts.FORMATTED
LOCALIZED += HudTexts.EVENT_ALERT_TEXTS
# The options screen's full-screen box, last so that no other text moves.
LOCALIZED += [("FULLSCREEN", "Plein écran", "Full screen")]
LOCALIZED += ChatTexts.INVITATION_HINTS
# The box of a game whose host could not open its network session (its
# port taken, by another copy of the game most often).
LOCALIZED += [
    ("HOST_NETWORK_ERROR",
     "Le jeu n'a pas pu ouvrir sa session réseau : son port est peut-être pris par une autre copie du jeu. "
     "La partie est annulée.",
     "The game could not open its network session: its port may be taken by another copy of the game. "
     "The game is cancelled."),
]


LOCALIZED, LOCALIZED_CONFLICTS = unique(LOCALIZED)
FORMATTED, FORMATTED_CONFLICTS = unique(FORMATTED)


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def table(name, rows):
    lines = ["CREATE TABLE %s (ID INTEGER PRIMARY KEY, Label TEXT NOT NULL, French TEXT, English TEXT);" % name]
    for number, (label, french, english) in enumerate(rows, 1):
        lines.append("INSERT INTO %s (ID, Label, French, English) VALUES (%d, %s, %s, %s);"
                     % (name, number, quoted(label), quoted(french), quoted(english)))
    return lines


def script():
    lines = ["-- The main game database: the localised texts the message boxes and the",
             "-- interface read by label or by ID. Run on a main database without tables.",
             "BEGIN TRANSACTION;"]
    lines += table("Strings_Localized", LOCALIZED)
    lines += table("Strings_Formatted", FORMATTED)
    lines.append("COMMIT;")
    return "\n".join(lines) + "\n"


# The worksheet this generator owns; "EndStats" is the name an older writer gave its own.
SHEET = "Generated"
RETIRED_SHEETS = ("EndStats",)
EMPTY_WORKBOOK = ('<?xml version="1.0"?>\n<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"'
                  ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">\n</Workbook>\n')
WORKSHEET = re.compile(r' *<Worksheet ss:Name="([^"]*)">.*?</Worksheet>\n', re.S)
ROW = re.compile(r"<Row>(.*?)</Row>", re.S)
CELL = re.compile(r'<Cell><Data ss:Type="String">(.*?)</Data></Cell>', re.S)


def hand_rows(workbook):
    """(label, French, English) of the worksheets this generator does not own."""
    out = []
    for match in WORKSHEET.finditer(workbook):
        if match.group(1) == SHEET or match.group(1) in RETIRED_SHEETS:
            continue
        header = None
        for row in ROW.finditer(match.group(0)):
            cells = [unescape(cell, {"&quot;": '"'}) for cell in CELL.findall(row.group(1))]
            if header is None:
                header = cells
                continue
            column = dict(zip(header, cells))
            if column.get("Label"):
                out.append((column["Label"], column.get("Fra", ""), column.get("Eng", "")))
    return out


def with_sheet(workbook, rows):
    """The spreadsheet with the generated worksheet, the rows whose labels the
    hand-written worksheets lack, in place of the old one before the workbook's
    end; the labels that a hand-written worksheet gives other texts."""
    hand = hand_rows(workbook)
    _merged, conflicts = unique(hand + rows)
    have = {row[0] for row in hand}
    workbook = WORKSHEET.sub(lambda m: "" if m.group(1) == SHEET or m.group(1) in RETIRED_SHEETS else m.group(0),
                             workbook)
    cell = '<Cell><Data ss:Type="String">%s</Data></Cell>'
    lines = [' <Worksheet ss:Name="%s">' % SHEET, "  <Table>",
             "   <Row>" + "".join(cell % name for name in ("Label", "Eng", "Fra")) + "</Row>"]
    lines += ["   <Row>" + "".join(cell % escape(text) for text in (label, english, french)) + "</Row>"
              for label, french, english in rows if label not in have]
    lines += ["  </Table>", " </Worksheet>"]
    head, _, tail = workbook.rpartition("</Workbook>")
    return head + "\n".join(lines) + "\n</Workbook>" + tail, conflicts


def files(root, conflicts):
    out = {os.path.join("DB", "Main.sql"): script()}
    for name, rows in (("Strings.xml", LOCALIZED), ("FormatedStrings.xml", FORMATTED)):
        relative = os.path.join("Local", name)
        try:
            with open(os.path.join(root, relative), encoding="utf-8") as source:
                workbook = source.read()
        except OSError:
            workbook = EMPTY_WORKBOOK
        out[relative], sheet_conflicts = with_sheet(workbook, rows)
        conflicts += ["%s %s" % (relative, text) for text in sheet_conflicts]
    return out


def main(argv):
    roots = [arg for arg in argv if arg != "--check"]
    conflicts = ["texts " + text for text in LOCALIZED_CONFLICTS] + ["templates " + text for text in FORMATTED_CONFLICTS]
    written = files(roots[0], conflicts) if len(roots) == 1 else {}
    if conflicts:
        print("labels with two texts:\n  " + "\n  ".join(conflicts), file=sys.stderr)
        return 1
    return GeneratedFiles.run(argv, __doc__, "Tools/Texts", lambda: written)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
