#!/usr/bin/python3
"""Reaches a control of the running velmora by its accessible name (or its description, as a
field that shows only a placeholder has) through the desktop's accessibility bus (AT-SPI),
wherever the control lies: also when it is scrolled out of sight or off the screen, where a
click cannot reach it (a window larger than the screen at a high scale factor). Needs the
session bus and GObject's Atspi (Debian: dbus, gir1.2-atspi-2.0); velmora started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
Usage: a11y.py press NAME [ROLE]   presses it (ROLE "push button" unless given)
       a11y.py focus NAME [ROLE]   gives it the keyboard focus (for keys typed next)
       a11y.py list                prints every control's role and name
Exits 1 (and says why) when velmora shows no such control or it will not do it."""
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:  # ValueError: gi without the Atspi typelib
    sys.exit(f"a11y.py: GObject's Atspi cannot be loaded ({e}); Debian: python3-gi "
             "gir1.2-atspi-2.0 at-spi2-core (tools/setup.sh --screenshots installs them)")


def nodes(node, depth=0):
    """The node and its descendants, depth first; those that vanish meanwhile are left out, and
    so are the rows of lists and tables."""
    if node is None or depth > 40:
        return
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    yield node, depth
    if node.get_role_name() in ("list", "table", "tree table"):
        return  # their children are rows (a model's 100,000 nodes), never a control
    for i in range(count):
        yield from nodes(node.get_child_at_index(i), depth + 1)


def velmora():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == "velmora":
            return app
    return None


def act(verb, name, role):
    for node, _ in nodes(velmora()):
        if name not in (node.get_name(), node.get_description()) or node.get_role_name() != role:
            continue
        if verb == "press":
            action = node.get_action_iface()
            return action is not None and action.get_n_actions() > 0 and action.do_action(0)
        component = node.get_component_iface()
        return component is not None and component.grab_focus()
    return False


def main(argv):
    verb = argv[1] if len(argv) > 1 else ""
    if verb == "list":
        for node, depth in nodes(velmora()):
            print(f"{'  ' * depth}{node.get_role_name()}: {node.get_name()!r}")
        return 0
    if verb not in ("press", "focus") or len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    name = argv[2]
    role = argv[3] if len(argv) > 3 else "push button"
    for _ in range(25):  # the program registers with the bus a moment after it starts
        if act(verb, name, role):
            return 0
        time.sleep(0.2)
    print(f"a11y.py: could not {verb} the {role} '{name}' in velmora", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
