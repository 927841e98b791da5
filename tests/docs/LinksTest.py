"""Every relative link and image in the tree's Markdown names a file that
exists, and every anchor a heading of its file.
   python3 LinksTest.py SOURCE_DIR"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import MarkdownTree  # noqa: E402

ROOT = None

# Files that the documents link to and that work on another branch adds.
# Once one exists the test below fails, so that its name leaves this list
# and its links are checked like every other.
PENDING = set()


def write(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class TreeLinks(unittest.TestCase):
    def test_every_link_of_the_tree_holds(self):
        problems = MarkdownTree.broken_links(ROOT, PENDING)
        self.assertEqual([], [f"{source}: ({target}) {why}" for source, target, why in problems])

    def test_the_tree_has_its_documents(self):
        files = MarkdownTree.markdown_files(ROOT)
        for name in ["README.md", "docs/using.md", "docs/benchmarks.md", "tools/README.md"]:
            self.assertIn(name, files)

    def test_pending_files_are_still_missing(self):
        arrived = sorted(p for p in PENDING if os.path.exists(os.path.join(ROOT, p)))
        self.assertEqual([], arrived, "these exist now: take them out of PENDING in tests/docs/LinksTest.py")


class MadeUpTrees(unittest.TestCase):
    """The check on small trees, each holding the faults a split leaves."""

    def problems(self, files, pending=()):
        with tempfile.TemporaryDirectory() as root:
            write(root, files)
            return [(s, t) for s, t, _ in MarkdownTree.broken_links(root, pending)]

    def test_cases(self):
        readme = ("# Title\n\n## The two commands\n\nSee [use](docs/using.md), [gone](docs/gone.md),\n"
                  "![shot](docs/shot.png), [here](#the-two-commands), [nowhere](#no-such-part),\n"
                  "[into](docs/using.md#keys), [wrong](docs/using.md#keyz), [web](https://example.org/x.md),\n"
                  "`[in code](docs/code.md)`, [out](../outside.md).\n\n```\n[fenced](docs/fenced.md)\n```\n"
                  "[ref]: docs/referenced.md\n")
        using = "# Using\n\n## Keys\n\n## Keys\n\nBack to [the top](../README.md#title) and [again](#keys-1).\n"
        cases = [
            ("a link to a missing file", {"README.md": readme, "docs/using.md": using, "docs/shot.png": ""},
             {("README.md", "docs/gone.md"), ("README.md", "#no-such-part"), ("README.md", "docs/using.md#keyz"),
              ("README.md", "../outside.md"), ("README.md", "docs/referenced.md")}),
            ("a missing picture", {"README.md": "![x](docs/shot.png)\n"}, {("README.md", "docs/shot.png")}),
            ("a heading renamed under an anchor", {"a.md": "# Old name\n", "b.md": "[a](a.md#new-name)\n"},
             {("b.md", "a.md#new-name")}),
            ("punctuation in a heading", {"a.md": "## Brightfold's techniques, `1` to 7\n[x](#brightfolds-techniques-1-to-7)\n"},
             set()),
            ("documents in a build folder are not the tree's", {"build-x/a.md": "[x](gone.md)\n"}, set()),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                self.assertEqual(expected, set(self.problems(files)))

    def test_a_pending_file_may_be_missing_but_not_another(self):
        files = {"README.md": "[a](docs/later.md) [b](docs/never.md)\n"}
        self.assertEqual([("README.md", "docs/never.md")], self.problems(files, {"docs/later.md"}))


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
    if ROOT is None:
        sys.exit("usage: LinksTest.py SOURCE_DIR")
    unittest.main()
