"""Prints what a screen reader learns of an application over AT-SPI.

  atspi_tree.py APPLICATION            every accessible: depth, role, name,
                                       description, states, value, and the
                                       text it holds (line ends as \\n)
  atspi_tree.py APPLICATION NAME       also runs the first action of the
                                       accessible so named, as a reader does

Exits 2 while the application is not (yet) on the accessibility bus.
"""
import sys

import pyatspi


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


STATES = ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_FOCUSABLE, "focusable"),
          (pyatspi.STATE_ENABLED, "enabled"))


def walk(node, depth, lines, act_on):
    states = node.getState()
    shown = ",".join(word for state, word in STATES if states.contains(state))
    value = ""
    try:
        value = str(node.queryValue().currentValue)
    except NotImplementedError:
        pass
    text = ""
    if node.getRoleName() == "text":
        try:
            text = node.queryText().getText(0, -1).replace("\\", "\\\\").replace("\n", "\\n")
        except NotImplementedError:
            pass
    lines.append("\t".join([str(depth), node.getRoleName(), node.name or "",
                            node.description or "", shown, value, text]))
    if act_on is not None and node.name == act_on[0] and not act_on[1]:
        node.queryAction().doAction(0)
        act_on[1] = True
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, lines, act_on)


def main():
    app = find_application(sys.argv[1])
    if app is None:
        sys.exit(2)
    act_on = [sys.argv[2], False] if len(sys.argv) > 2 else None
    lines = []
    walk(app, 0, lines, act_on)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
