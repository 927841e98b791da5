"""The docs' key tables agree with the programs' input tables, as the build
writes them (bin/keys.json, from demos/*/<Program>Input.h): in the README's
and docs/using.md's section of every program, each key of the program has a
table row whose first cell names it and whose text holds its name, each
mouse input a row that starts with it, and no row names a key the program
does not take.
   python3 KeyTablesTest.py SOURCE_DIR KEYS_JSON"""
import json
import os
import re
import sys
import tempfile
import unittest

ROOT = None
KEYS = None

DOCUMENTS = {"README.md": "###", os.path.join("docs", "using.md"): "##"}
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*$")
# The parts of a first cell: "F1, ?", "Escape, or closing the window", "P or p".
PARTS = re.compile(r",\s*(?:or\s+)?|\s+or\s+")
# What a key's label looks like; a row whose every part looks so is a key row.
LABEL = re.compile(r"^([0-9A-Z]|F[0-9]{1,2}|Home|Escape|[\[\]=/?+-])$")


def section(text, level, program):
    """The lines of the section whose heading of that level starts with the program's name."""
    lines = text.split("\n")
    for start, line in enumerate(lines):
        m = HEADING.match(line)
        if m and m.group(1) == level and re.match(re.escape(program) + r"\b", m.group(2)):
            end = start + 1
            while end < len(lines):
                n = HEADING.match(lines[end])
                if n and len(n.group(1)) <= len(level):
                    break
                end += 1
            return lines[start + 1:end]
    return None


def rows(lines):
    """The table rows of the lines, as (first cell's parts, the whole row), header and rule rows left out."""
    found = []
    for n, line in enumerate(lines):
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        # A header row is the one above the rule (|---|---|), not above a row for the - key.
        if re.match(r"^:?-+:?$", cells[0]) or (n + 1 < len(lines) and re.match(r"^\|\s*:?-+:?\s*\|", lines[n + 1])):
            continue
        parts = [p.strip().strip("`") for p in PARTS.split(cells[0]) if p.strip()]
        found.append((parts, line))
    return found


def disagreements(documents, table):
    """What the documents (path -> (heading level, text)) and the input tables disagree on, as lines."""
    problems = []
    for path, (level, text) in sorted(documents.items()):
        for program, inputs in table.items():
            lines = section(text, level, program)
            if lines is None:
                problems.append(f"{path}: no section {level} {program}")
                continue
            found = rows(lines)
            labels = set()
            for key in inputs["keys"]:
                keyLabels = [key["label"]] + ([key["also"]["label"]] if "also" in key else [])
                labels.update(keyLabels)
                named = [line for parts, line in found if key["label"] in parts]
                if not named:
                    problems.append(f"{path}: {program}: no row for the key {key['label']}")
                elif not any(key["name"].lower() in line.lower() for line in named):
                    problems.append(f"{path}: {program}: the row of {key['label']} does not say \"{key['name']}\"")
                for also in keyLabels[1:]:
                    if not any(also in parts for parts, _ in found):
                        problems.append(f"{path}: {program}: no row names {also} beside {key['label']}")
            for mouse in inputs["mouse"]:
                # The docs write 150 × 150 where the table, for every console, writes 150 x 150.
                if not any(line.lstrip("| ").replace("×", "x").startswith(mouse["input"]) for _, line in found):
                    problems.append(f"{path}: {program}: no row for the {mouse['input']}")
            for parts, line in found:
                if parts and all(LABEL.match(p) for p in parts):
                    for p in parts:
                        if p not in labels:
                            problems.append(f"{path}: {program}: a row for {p}, which {program} does not take")
    return problems


def read_documents(root):
    documents = {}
    for path, level in DOCUMENTS.items():
        with open(os.path.join(root, path), encoding="utf-8") as f:
            documents[path] = (level, f.read())
    return documents


class TreeKeyTables(unittest.TestCase):
    def test_the_docs_and_the_input_tables_agree(self):
        with open(KEYS, encoding="utf-8") as f:
            table = json.load(f)
        self.assertEqual(["Brightfold", "Stampfield", "Mirrorcopy"], list(table))
        self.assertEqual([], disagreements(read_documents(ROOT), table))


class MadeUpDocuments(unittest.TestCase):
    table = {"Probe": {
        "mouse": [{"input": "left-button drag", "does": "turns it"}],
        "keys": [{"code": 49, "label": "1", "name": "Texture only", "does": "x", "group": "technique"},
                 {"code": 112, "label": "F1", "name": "help", "does": "x", "also": {"code": 191, "label": "?"}},
                 {"code": 27, "label": "Escape", "name": "quit", "does": "x"}]}}
    good = ("# Doc\n\n## Probe: a program\n\n| Input | Effect |\n|---|---|\n| left-button drag | turns it |\n"
            "| Escape, or closing the window | quits |\n\n| Key | Effect |\n|---|---|\n"
            "| 1 | \"Texture only\": flat |\n| F1, ? | help: every key |\n\n## Other\n\n| 2 | elsewhere |\n")

    def problems(self, text):
        return disagreements({"doc.md": ("##", text)}, self.table)

    def test_cases(self):
        cases = [
            ("agreeing", self.good, []),
            ("a key without its row", self.good.replace("| 1 | \"Texture only\": flat |\n", ""),
             ["doc.md: Probe: no row for the key 1"]),
            ("a row without the key's name", self.good.replace("\"Texture only\"", "flat"),
             ["doc.md: Probe: the row of 1 does not say \"Texture only\""]),
            ("the second key not named", self.good.replace("| F1, ? |", "| F1 |"),
             ["doc.md: Probe: no row names ? beside F1"]),
            ("a row for a key the program lacks", self.good.replace("| F1, ? |", "| F1, ?, 9 |"),
             ["doc.md: Probe: a row for 9, which Probe does not take"]),
            ("a mouse input without its row", self.good.replace("| left-button drag | turns it |\n", ""),
             ["doc.md: Probe: no row for the left-button drag"]),
            ("no section", self.good.replace("## Probe", "## Prober"), ["doc.md: no section ## Probe"]),
            ("a key row in a deeper heading's table still counts",
             self.good.replace("\n| Key |", "\n### Keys\n\n| Key |"), []),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(expected, self.problems(text))

    def test_the_real_documents_are_read(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs"))
            for path in DOCUMENTS:
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(self.good.replace("## Probe", DOCUMENTS[path] + " Probe"))
            self.assertEqual([], disagreements(read_documents(root), self.table))


if __name__ == "__main__":
    ROOT = sys.argv[1]
    KEYS = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
