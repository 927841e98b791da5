"""tools/write-results, run as the measuring tools run it: it replaces its
own section of a results file and nothing else, heads it with the machine,
and leaves a file it cannot take whole.
   python3 ResultsWriterTest.py SOURCE_DIR"""
import datetime
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = None
TABLE = "| program | fps |\n|---|---|\n| Brightfold | 120.0 |\n"


def run(path, name, table, *extra, cores=None):
    writer = os.path.join(ROOT, "tools/write-results")
    command = [sys.executable, "-B", writer, path, name, "--tool", "tools/bench", "--command", "tools/bench 3",
               "--renderer", "llvmpipe (test)", *extra]
    setup = (lambda: os.sched_setaffinity(0, cores)) if cores else None
    return subprocess.run(command, input=table, capture_output=True, text=True, preexec_fn=setup, timeout=60)


class ResultsWriter(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "docs/results/bench.md")

    def tearDown(self):
        self.folder.cleanup()

    def read(self):
        with open(self.path, encoding="utf-8") as f:
            return f.read()

    def test_a_new_file_gets_its_title_the_heading_and_the_table(self):
        done = run(self.path, "bench", TABLE, "--title", "Benchmarks", "--load-before", "1.00 2.00 3.00")
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(TABLE, done.stdout)
        text = self.read()
        self.assertTrue(text.startswith("# Benchmarks\n\n<!-- results:bench "), text)
        today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
        self.assertIn(f"#### {today}: ", text)
        self.assertIn(f", {os.cpu_count()} cores; llvmpipe (test)\n", text)
        self.assertIn("`tools/bench 3`; load average (1, 5, 15 min) 1.00 2.00 3.00 before, ", text)
        self.assertIn(TABLE, text)
        self.assertTrue(text.endswith("\n<!-- /results:bench -->\n"), text)

    def test_a_rerun_replaces_its_section_and_nothing_else(self):
        os.makedirs(os.path.dirname(self.path))
        prose_before = "# Results\n\nProse that a person wrote, with `<!-- results:bench -->` quoted.\n\n"
        other = "<!-- results:other -->\n| kept | 1 |\n<!-- /results:other -->\n"
        with open(self.path, "w") as f:
            f.write(prose_before + "<!-- results:bench -->\n| old | 0 |\n<!-- /results:bench -->\n\nAfter.\n\n" + other)
        self.assertEqual(0, run(self.path, "bench", TABLE).returncode)
        first = self.read()
        second_table = TABLE.replace("120.0", "99.5")
        self.assertEqual(0, run(self.path, "bench", second_table).returncode)
        text = self.read()
        self.assertTrue(text.startswith(prose_before), text)
        self.assertTrue(text.endswith("<!-- /results:bench -->\n\nAfter.\n\n" + other), text)
        self.assertNotIn("| old | 0 |", first)
        self.assertIn("| Brightfold | 99.5 |", text)
        self.assertNotIn("| Brightfold | 120.0 |", text)
        self.assertEqual(1, text.count("<!-- results:bench ("))

    def test_a_section_is_added_to_a_file_without_it(self):
        os.makedirs(os.path.dirname(self.path))
        with open(self.path, "w") as f:
            f.write("# Results\n\nProse.\n")
        self.assertEqual(0, run(self.path, "bench", TABLE).returncode)
        text = self.read()
        self.assertTrue(text.startswith("# Results\n\nProse.\n\n<!-- results:bench ("), text)

    @unittest.skipIf(os.cpu_count() < 2, "one core: nothing to pin to")
    def test_the_heading_names_the_cores_the_run_was_pinned_to(self):
        done = run(self.path, "bench", TABLE, cores={0})
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn(f"`tools/bench 3`, on cores 0 of {os.cpu_count()}; ", self.read())

    def test_what_it_refuses_leaves_the_file_as_it_was(self):
        cases = [
            ("a begin marker without its end", "<!-- results:bench -->\n| old |\n", TABLE, "bench", 1),
            ("an end marker before its begin", "<!-- /results:bench -->\n<!-- results:bench -->\n", TABLE, "bench", 1),
            ("two sections of the name", "<!-- results:bench -->\n<!-- /results:bench -->\n" * 2, TABLE, "bench", 1),
            ("a tool that printed nothing", "<!-- results:bench -->\n| old |\n<!-- /results:bench -->\n", "\n\n",
             "bench", 1),
            ("a name that is no marker's", "# Results\n", TABLE, "bench -->", 2),
        ]
        os.makedirs(os.path.dirname(self.path))
        for what, before, table, name, code in cases:
            with self.subTest(what):
                with open(self.path, "w") as f:
                    f.write(before)
                done = run(self.path, name, table)
                self.assertEqual(code, done.returncode, done.stderr)
                self.assertIn("write-results: ", done.stderr)
                self.assertEqual(before, self.read())
                self.assertFalse(os.path.exists(self.path + ".new"))


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
    if ROOT is None:
        sys.exit("usage: ResultsWriterTest.py SOURCE_DIR")
    unittest.main()
