#!/usr/bin/env python3
"""Writes the main game database script, the localised texts that the message
boxes and the interface read by label or by ID, from the tables below:
    Tools/Texts/MakeTexts.py Data/DB/Main.sql           writes it
    Tools/Texts/MakeTexts.py --check Data/DB/Main.sql   fails when it differs"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import GeneratedFiles  # noqa: E402

# Label -> (French, English), in ID order from 1.
LOCALIZED = [
    ("MENU_PLAY", "Jouer", "Play"),
    ("MENU_OPTIONS", "Options", "Options"),
    ("MENU_QUIT", "Quitter", "Quit"),
    ("MENU_BACK", "Retour", "Back"),
    ("MENU_OK", "OK", "OK"),
    ("MENU_CANCEL", "Annuler", "Cancel"),
    ("MSGBOX_ERROR_TITLE", "Erreur", "Error"),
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
]

FORMATTED = [
    ("MSGBOX_PLAYER_KICKED", "$PLAYERNAME a été exclu de la partie.", "$PLAYERNAME was kicked from the game."),
    ("MSGBOX_SERVER_MESSAGE", "Message du serveur : $MESSAGE", "Server message: $MESSAGE"),
    ("GC_SERVER_EXCEPTION_MESSAGINGRECIPIENTBLACKLISTED", "$RECIPIENTNAME est dans votre liste d'ignorés.",
     "$RECIPIENTNAME is in your ignore list."),
]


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


def main(argv):
    return GeneratedFiles.run(argv, __doc__, "Tools/Texts", lambda: {"": script()})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
