"""The texts generator's spreadsheets: the hand-written worksheets stay, the
generated one is replaced, and a label with two texts fails the run."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Tools", "Texts"))
import MakeTexts  # noqa: E402

CELL = '<Cell><Data ss:Type="String">%s</Data></Cell>'


def workbook(*sheets):
    body = "".join(' <Worksheet ss:Name="%s">\n  <Table>\n%s  </Table>\n </Worksheet>\n'
                   % (name, "".join("   <Row>%s</Row>\n" % "".join(CELL % c for c in row) for row in rows))
                   for name, rows in sheets)
    return MakeTexts.EMPTY_WORKBOOK.replace("</Workbook>", body + "</Workbook>")


HAND = ("Texts", [("Label", "Eng", "Fra"), ("HUD_ONLY", "Hud", "Ath"), ("OK", "OK", "OK")])


class Sheets(unittest.TestCase):
    def test_the_hand_worksheet_stays_and_the_generated_one_is_replaced(self):
        old = workbook(HAND, ("Generated", [("Label", "Eng", "Fra"), ("STALE", "Old", "Vieux")]),
                       ("EndStats", [("Label", "Eng", "Fra"), ("STALE2", "Old", "Vieux")]))
        rows = [("OK", "OK", "OK"), ("SIGNS", "<a> & \"b\"", "<a> & \"b\""), ("NEW", "Nouveau", "New")]
        text, conflicts = MakeTexts.with_sheet(old, rows)
        self.assertEqual(conflicts, [])
        self.assertIn(workbook(HAND).split("<Workbook")[1].split("</Workbook>")[0].split(">", 1)[1], text)
        self.assertNotIn("STALE", text)
        # A label the hand worksheet gives is not written twice.
        self.assertEqual(text.count(CELL % "OK"), 3)
        self.assertEqual(MakeTexts.hand_rows(text.replace('"Generated"', '"Other"'))[-2:],
                         [("SIGNS", "<a> & \"b\"", "<a> & \"b\""), ("NEW", "Nouveau", "New")])
        # Writing again gives the same text: --check holds after a write.
        self.assertEqual(MakeTexts.with_sheet(text, rows)[0], text)

    def test_a_label_with_two_texts_is_named(self):
        _text, conflicts = MakeTexts.with_sheet(workbook(HAND), [("HUD_ONLY", "Autre", "Other")])
        self.assertEqual(len(conflicts), 1)
        self.assertIn("HUD_ONLY", conflicts[0])
        rows, conflicts = MakeTexts.unique([("A", "a", "a"), ("B", "b", "b"), ("A", "a", "a"), ("A", "x", "a")])
        self.assertEqual(rows, [("A", "a", "a"), ("B", "b", "b")])
        self.assertEqual(len(conflicts), 1)

    def test_a_run_over_a_hand_worksheet_that_disagrees_fails_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "Local"))
            path = os.path.join(root, "Local", "Strings.xml")
            before = workbook(("Texts", [("Label", "Eng", "Fra"), ("CONNECT", "Other", "Autre")]))
            with open(path, "w", encoding="utf-8") as f:
                f.write(before)
            self.assertEqual(MakeTexts.main([root]), 1)
            with open(path, encoding="utf-8") as f:
                self.assertEqual(f.read(), before)
            self.assertFalse(os.path.exists(os.path.join(root, "DB", "Main.sql")))

    def test_a_run_writes_the_three_files_and_its_check_then_holds(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(MakeTexts.main([root]), 0)
            for relative in ("DB/Main.sql", "Local/Strings.xml", "Local/FormatedStrings.xml"):
                self.assertTrue(os.path.exists(os.path.join(root, relative)), relative)
            self.assertEqual(MakeTexts.main(["--check", root]), 0)
            # A generated row edited by hand is stale.
            path = os.path.join(root, "Local", "Strings.xml")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(CELL % "Log in", CELL % "Log on"))
            self.assertEqual(MakeTexts.main(["--check", root]), 1)


class HelpBoxes(unittest.TestCase):
    # The screens whose first-visit help box the menus show with the texts
    # "TITLE_HELP_" + name and "HELP_" + name.
    SCREENS = ("LOGIN", "HOME", "OPTION", "LEARNTOPLAY", "ENDSTAT", "REPLAY", "FRIEND", "SEARCH", "JOIN",
               "CREATEGAME", "HOST", "TEAM")

    def test_each_screens_help_has_a_title_and_a_text_in_both_languages(self):
        texts = {label: (french, english) for label, french, english in MakeTexts.LOCALIZED}
        for screen in self.SCREENS:
            for label in ("TITLE_HELP_" + screen, "HELP_" + screen):
                self.assertTrue(label in texts, label)
                self.assertTrue(all(texts[label]), label)


if __name__ == "__main__":
    unittest.main()
