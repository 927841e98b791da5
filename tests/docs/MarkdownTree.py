"""What the documents' checks read: the Markdown files of a source tree, the
links in them and the anchors their headings make (as GitHub makes them)."""
import os
import re

# Folders that are not the tree's own documents: build folders, git's, node's.
SKIPPED = re.compile(r"^(build.*|out|node_modules|\..*)$")

FENCE = re.compile(r"^\s*(```|~~~).*?^\s*\1\s*$", re.M | re.S)
CODE = re.compile(r"(`+)(.+?)\1", re.S)
INLINE = re.compile(r"!?\[([^\]]*)\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$", re.M)
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$", re.M)
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.\-]*:")


def markdown_files(root):
    """Every .md file below root, as paths relative to it, in a stable order."""
    found = []
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not (folder == root and SKIPPED.match(f)) and not f.startswith("."))
        found += [os.path.relpath(os.path.join(folder, f), root) for f in sorted(files) if f.endswith(".md")]
    return found


def without_code(text):
    """The text with fenced blocks and code spans blanked: their brackets are no links."""
    text = FENCE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    return CODE.sub("", text)


def links(text):
    """The link targets of a document, images and references included, in order."""
    text = without_code(text)
    return [m.group(2) for m in INLINE.finditer(text)] + [m.group(1) for m in REFERENCE.finditer(text)]


def slug(heading):
    """A heading's anchor as GitHub makes it: lower case, punctuation dropped, spaces as hyphens."""
    heading = CODE.sub(lambda m: m.group(2), heading)
    heading = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


def anchors(text):
    """Every anchor the headings of a document make, a repeated one numbered as GitHub numbers it."""
    seen = {}
    result = set()
    stripped = FENCE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    for m in HEADING.finditer(stripped):
        base = slug(m.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f"{base}-{count}")
    return result


def broken_links(root, pending=()):
    """(file, target, why) for every relative link under root that names no
    file, or an anchor that its file lacks. Targets in `pending` may be missing."""
    problems = []
    cache = {}

    def read(path):
        if path not in cache:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                cache[path] = f.read()
        return cache[path]

    for source in markdown_files(root):
        for target in links(read(source)):
            if SCHEME.match(target):
                continue
            path, _, anchor = target.partition("#")
            if path:
                resolved = os.path.normpath(os.path.join(os.path.dirname(source), path))
            else:
                resolved = source
            if resolved.startswith(".."):
                problems.append((source, target, "points outside the tree"))
                continue
            if not os.path.exists(os.path.join(root, resolved)):
                if resolved not in pending:
                    problems.append((source, target, f"no file {resolved}"))
                continue
            if anchor and resolved.endswith(".md") and anchor not in anchors(read(resolved)):
                problems.append((source, target, f"no heading in {resolved} makes the anchor #{anchor}"))
    return problems
