"""tools/README.md lists every script and folder in tools/, folders with a
trailing slash, and nothing that is not there.
   python3 ToolsTableTest.py SOURCE_DIR"""
import os
import re
import sys
import tempfile
import unittest

ROOT = None

# A table row whose first cell is one name in backticks: `build`, `web/`.
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|", re.M)


def disagreements(tools):
    """What tools/README.md and the folder `tools` disagree on, as lines."""
    with open(os.path.join(tools, "README.md"), encoding="utf-8") as f:
        listed = ROW.findall(f.read())
    present = {}
    for name in os.listdir(tools):
        if name == "README.md" or name.startswith("."):
            continue
        present[name + "/" if os.path.isdir(os.path.join(tools, name)) else name] = True
    problems = [f"{name}: in tools/, not in its README's tables" for name in sorted(set(present) - set(listed))]
    for name in sorted(set(listed) - set(present)):
        other = name[:-1] if name.endswith("/") else name + "/"
        problems.append(f"{name}: listed, but tools/ has {other}" if other in present
                        else f"{name}: listed, not in tools/")
    problems += [f"{name}: listed twice" for name in sorted(set(n for n in listed if listed.count(n) > 1))]
    return problems


class ToolsTable(unittest.TestCase):
    def test_the_table_and_the_folder_agree(self):
        self.assertEqual([], disagreements(os.path.join(ROOT, "tools")))

    def test_cases(self):
        table = "| entry | what |\n|---|---|\n| `build` | builds |\n| `web/` | the site |\n"
        cases = [
            ("agreeing", {"build": "", "web/site.mjs": ""}, table, []),
            ("a new script without its row", {"build": "", "web/site.mjs": "", "bench": ""}, table,
             ["bench: in tools/, not in its README's tables"]),
            ("a row for a removed script", {"web/site.mjs": ""}, table, ["build: listed, not in tools/"]),
            ("a folder listed as a file", {"build": "", "web/site.mjs": ""},
             table.replace("`web/`", "`web`"), ["web/: in tools/, not in its README's tables",
                                                "web: listed, but tools/ has web/"]),
            ("a row twice", {"build": "", "web/site.mjs": ""}, table + "| `build` | again |\n",
             ["build: listed twice"]),
        ]
        for what, files, readme, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tools:
                for name, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(tools, name)), exist_ok=True)
                    with open(os.path.join(tools, name), "w") as f:
                        f.write(text)
                with open(os.path.join(tools, "README.md"), "w") as f:
                    f.write(readme)
                self.assertEqual(expected, disagreements(tools))


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
    if ROOT is None:
        sys.exit("usage: ToolsTableTest.py SOURCE_DIR")
    unittest.main()
