"""Runs kelvor-gallery and checks the page it writes.

    check_page.py <page.svg> <kelvor-gallery command...>

The page must parse as XML (expat, through xml.dom.minidom), have an <svg> root in the SVG
namespace, hold the seven labelled panels with something drawn in each, and every coordinate on
it must be a finite number: every number of every path's data, and every geometric attribute.
"""
import math
import os
import re
import subprocess
import sys
import xml.dom.minidom

SVG_NS = "http://www.w3.org/2000/svg"
PANELS = {
    "panel-ellipses": "Ellipse outlines",
    "panel-arcs": "Elliptic arcs",
    "panel-rounding": "Rounded corners",
    "panel-transforms": "Transforms",
    "panel-boxes": "Boxes",
    "panel-implicit": "Implicit form",
    "panel-units": "Units",
}
# Path data may hold only these commands, and numbers.
PATH_TOKEN = re.compile(r"\s*(?:([MLCVZmlcvz])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?))\s*")
# Arguments each command takes per repetition.
ARITY = {"M": 2, "L": 2, "C": 6, "V": 1, "Z": 0}
GEOMETRY = ("x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height")

failures = []


def fail(message):
    failures.append(message)


def finite(text):
    try:
        value = float(text)
    except ValueError:
        return False
    return math.isfinite(value)


def check_arguments(command, args, where):
    arity = ARITY[command.upper()]
    if (arity == 0 and args) or (arity and (not args or len(args) % arity)):
        fail(f"{where}: {command} with {len(args)} numbers")


def check_path(d, where):
    pos, command, args = 0, None, []
    while pos < len(d):
        m = PATH_TOKEN.match(d, pos)
        if not m or m.end() == pos:
            fail(f"{where}: path data not a command or a number at {d[pos:pos + 20]!r}")
            return
        pos = m.end()
        if m.group(1):
            if command is not None:
                check_arguments(command, args, where)
            command, args = m.group(1), []
        elif command is None:
            fail(f"{where}: path data starts with a number")
            return
        else:
            if not finite(m.group(2)):
                fail(f"{where}: {m.group(2)} is not a finite number")
            args.append(m.group(2))
    if command is None:
        fail(f"{where}: empty path data")
    else:
        check_arguments(command, args, where)


def text_of(node):
    return "".join(n.data for n in node.childNodes if n.nodeType == n.TEXT_NODE)


def main():
    page, gallery = sys.argv[1], sys.argv[2:]
    if os.path.exists(page):
        os.remove(page)
    run = subprocess.run(gallery + [page], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"kelvor-gallery exited with {run.returncode}:\n{run.stdout}{run.stderr}")
        return 1

    doc = xml.dom.minidom.parse(page)  # raises on a page that is not well-formed XML
    root = doc.documentElement
    if root.tagName != "svg" or root.getAttribute("xmlns") != SVG_NS:
        fail(f"root element is <{root.tagName} xmlns={root.getAttribute('xmlns')!r}>")

    found = {}
    for group in doc.getElementsByTagName("g"):
        gid = group.getAttribute("id")
        if gid in PANELS:
            found[gid] = group
    for gid, title in PANELS.items():
        group = found.get(gid)
        if group is None:
            fail(f"panel {gid} is missing")
            continue
        titles = [t for t in group.getElementsByTagName("text")
                  if t.getAttribute("class") == "panel-title"]
        if len(titles) != 1 or title not in text_of(titles[0]):
            fail(f"panel {gid} is not labelled {title!r}")
        if not group.getElementsByTagName("path"):
            fail(f"panel {gid} draws no path")

    paths = doc.getElementsByTagName("path")
    for i, path in enumerate(paths):
        check_path(path.getAttribute("d"), f"path {i} ({path.getAttribute('class')})")
    for tag in ("rect", "circle", "line", "text"):
        for i, element in enumerate(doc.getElementsByTagName(tag)):
            for name in GEOMETRY:
                if element.hasAttribute(name) and not finite(element.getAttribute(name)):
                    fail(f"<{tag}> {i}: {name}={element.getAttribute(name)!r} is not a finite number")

    for message in failures[:40]:
        print(message)
    if failures:
        print(f"{len(failures)} problems in {page}")
        return 1
    print(f"{page}: well-formed, 7 panels, {len(paths)} paths with finite coordinates")
    return 0


if __name__ == "__main__":
    sys.exit(main())
