-- The main game database: the localised texts the message boxes and the
-- interface read by label or by ID. Run on a main database without tables.
BEGIN TRANSACTION;
CREATE TABLE Strings_Localized (ID INTEGER PRIMARY KEY, Label TEXT NOT NULL, French TEXT, English TEXT);
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (1, 'MENU_PLAY', 'Jouer', 'Play');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (2, 'MENU_OPTIONS', 'Options', 'Options');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (3, 'MENU_QUIT', 'Quitter', 'Quit');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (4, 'MENU_BACK', 'Retour', 'Back');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (5, 'MENU_OK', 'OK', 'OK');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (6, 'MENU_CANCEL', 'Annuler', 'Cancel');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (7, 'MSGBOX_ERROR_TITLE', 'Erreur', 'Error');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (8, 'MSGBOX_CONNECTION_LOST', 'La connexion au serveur a été perdue.', 'The connection to the server was lost.');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (9, 'MSGBOX_QUIT_CONFIRM', 'Voulez-vous vraiment quitter le jeu ?', 'Do you really want to quit the game?');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (10, 'MSGBOX_VERSION_MISMATCH', 'La version du jeu ne correspond pas à celle du serveur.', 'The game''s version does not match the server''s.');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (11, 'LOADING', 'Chargement...', 'Loading...');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (12, 'OPTIONS_LANGUAGE', 'Langue', 'Language');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (13, 'OK', 'OK', 'OK');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (14, 'YES', 'Oui', 'Yes');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (15, 'NO', 'Non', 'No');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (16, 'DECO_CONFIRM_TITLE', 'Déconnexion', 'Disconnect');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (17, 'DECO_CONFIRM', 'Voulez-vous vraiment vous déconnecter ?', 'Do you really want to disconnect?');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (18, 'SCRIPT_MSGBOX_TITLE', 'Une voix dans la salle', 'A voice in the hall');
INSERT INTO Strings_Localized (ID, Label, French, English) VALUES (19, 'SCRIPT_MSGBOX_TEXT', 'Le gardien de la salle vous observe. Continuer ?', 'The keeper of the hall is watching you. Go on?');
CREATE TABLE Strings_Formatted (ID INTEGER PRIMARY KEY, Label TEXT NOT NULL, French TEXT, English TEXT);
INSERT INTO Strings_Formatted (ID, Label, French, English) VALUES (1, 'MSGBOX_PLAYER_KICKED', '$PLAYERNAME a été exclu de la partie.', '$PLAYERNAME was kicked from the game.');
INSERT INTO Strings_Formatted (ID, Label, French, English) VALUES (2, 'MSGBOX_SERVER_MESSAGE', 'Message du serveur : $MESSAGE', 'Server message: $MESSAGE');
INSERT INTO Strings_Formatted (ID, Label, French, English) VALUES (3, 'KICK_BAD_LEVEL_INFOS', '$PLAYERNAME n''a pas la même version du niveau.', '$PLAYERNAME does not have the same version of the level.');
INSERT INTO Strings_Formatted (ID, Label, French, English) VALUES (4, 'INGAME_PLAYER_DISCONNECTED', '$PLAYERNAME ($HERONAME) a quitté la partie.', '$PLAYERNAME ($HERONAME) left the game.');
COMMIT;
