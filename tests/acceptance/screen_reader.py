#!/usr/bin/python3
"""Reads what a screen reader reads: the accessibility tree of the running
program, over AT-SPI on the test's own bus (see screen_reader.sh).

  screen_reader.py rows FILE
      Writes one line for each row a list reports as the one under its
      cursor (name, description, index, place as "1 of 3", the list's name
      and role, the row's role, whether it is selected), until killed. "ready" first, once listening.
  screen_reader.py window TITLE ROLE=NAME...
      Succeeds when the window holds an object of each ROLE with each NAME
      (a name given twice must be there twice) and no text or picture
      without a name; otherwise prints what the window holds and fails.
"""
import sys

import pyatspi

NAMED_ROLES = ("text", "combo box", "icon", "image", "push button")
# Parts that a screen reader's user never lands on: the menus a choice list
# drops down.
SKIPPED_ROLES = ("menu", "menu item", "window")


def on_row(event, out):
    row = event.any_data
    if row is None:
        return
    parent = row.parent
    selected = row.getState().contains(pyatspi.STATE_SELECTED)
    attributes = dict(a.split(":", 1) for a in row.getAttributes())
    place = f"{attributes.get('posinset', '?')} of {attributes.get('setsize', '?')}"
    fields = [row.name, row.description, str(row.getIndexInParent()), place,
              parent.name if parent else "", parent.getRoleName() if parent else "",
              row.getRoleName(), "selected" if selected else "not selected"]
    out.write("\t".join(fields) + "\n")
    out.flush()


def watch_rows(path):
    out = open(path, "a", encoding="utf-8")
    pyatspi.Registry.registerEventListener(lambda e: on_row(e, out),
                                           "object:active-descendant-changed")
    out.write("ready\n")
    out.flush()
    pyatspi.Registry.start()


def objects(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    if node.getRoleName() in SKIPPED_ROLES and depth > 0:
        return
    for i in range(node.childCount):
        yield from objects(node.getChildAtIndex(i), depth + 1)


def find_window(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for win in app:
            if win is not None and win.name == title:
                return win
    return None


def check_window(title, wanted):
    win = find_window(title)
    if win is None:
        print(f"no window {title!r} in the tree")
        return 1
    held = [(o.getRoleName(), o.name) for o in objects(win)]
    missing = list(wanted)
    for role_name in held:
        if role_name in missing:
            missing.remove(role_name)
    unnamed = [r for r, n in held if r in ("text", "icon", "image") and not n]
    if not missing and not unnamed:
        return 0
    print(f"missing: {missing}")
    print(f"unnamed: {unnamed}")
    print("held:")
    for role, name in held:
        if role in NAMED_ROLES:
            print(f"  {role}: {name!r}")
    return 1


def main(argv):
    if len(argv) >= 3 and argv[1] == "rows":
        watch_rows(argv[2])
        return 0
    if len(argv) >= 3 and argv[1] == "window":
        wanted = [tuple(a.split("=", 1)) for a in argv[3:]]
        return check_window(argv[2], wanted)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
