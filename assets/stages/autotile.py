#!/usr/bin/env python3
"""Stage designer's aid for the shared legend town.legend (not run by the build).

  autotile.py --legend            print town.legend (this file is its one source)
  autotile.py STAGE.txt ...       rewrite the map block of each stage text in place, choosing
                                  for every road, river, hedge, roof and house-wall cell the
                                  piece that joins its neighbours
  autotile.py --check STAGE.txt   only report cells whose piece does not join (exit 1)

Draw a stage with any character of a family (the typing characters: `-` road, `~` river,
`h` hedge, `5` red roof, `S` slate roof, `w` house wall with window, `D` house door) and let
the tool pick the pieces. A road or river that runs into the map's edge goes on past it;
hedges, roofs and walls end there. Bridges (`=` left-right, `H` up-down) join roads along the crossing and
rivers across it; zebra crossings (`z`, `Z`) and the goal doorstep (`m`) stay as drawn
and join roads.

The same joining rules are compiled into the game (game/autotile.cpp): the stage editor picks
pieces with them as it paints, and `tmqtool check` warns of a piece that does not join. A
change to the tables here must be made there too (the stage tests hold every shipped map to
the game's rules).
"""
import sys

# (character, tile, words) in legend order. Families list their characters by join mask:
# 1 up, 2 right, 4 down, 8 left.
GROUND = [
    ('.', 0, 'grass'), (',', 1, 'grass, thick'), ('"', 2, 'grass, yellow and white flowers'),
    ("'", 3, 'grass, red and pink flowers'), ('`', 4, 'grass, clover'),
    (':', 25, 'pavement slabs'), (';', 27, 'red brick pavers'), ('*', 28, 'cobblestones'),
    ('_', 45, 'dirt path'),
]
ROAD = {0: 'o', 1: 'u', 2: '[', 3: 'L', 4: 'n', 5: '|', 6: 'r', 7: 'E', 8: ']', 9: 'J',
        10: '-', 11: 'A', 12: '?', 13: 'K', 14: 'T', 15: '+'}
ZEBRA = [('z', 21, 'zebra crossing, road left-right'), ('Z', 22, 'zebra crossing, road up-down')]
RIVER = {3: '<', 5: '!', 6: '(', 9: '>', 10: '~', 12: ')'}
BRIDGE = [('=', 80, 'wooden bridge, road left-right over a river running up-down'),
          ('H', 81, 'wooden bridge, road up-down over a river running left-right')]
# Roofs: rectangles of at least 2 x 2, laid out like a numeric keypad.
RED_ROOF = {6: '7', 14: '8', 12: '9', 7: '4', 15: '5', 13: '6', 3: '1', 11: '2', 9: '3'}
SLATE_ROOF = {6: 'F', 14: 'M', 12: 'N', 7: 'O', 15: 'S', 13: 'U', 3: 'V', 11: 'X', 9: 'Y'}
# House walls join left (1) and right (2); at least two cells wide.
WALL_WINDOW = {2: 'a', 3: 'w', 1: 'e'}
WALL_DOOR = {2: 'b', 3: 'D', 1: 'd'}
HEDGE = {0: 'c', 10: 'h', 5: 'i', 6: 'f', 12: 'k', 3: 'l', 9: 'j', 2: 'p', 8: 'q', 4: 's',
         1: 'y'}
GOAL = [('Q', 186, 'goal house: roof, top-left'), ('W', 187, 'goal house: roof, top'),
        ('R', 188, 'goal house: roof, top-right'), ('P', 189, 'goal house: roof, lower left'),
        ('&', 190, 'goal house: roof, heart sign'), ('$', 191, 'goal house: roof, lower right'),
        ('g', 192, 'goal house: wall, left window'), ('@', 193, 'goal house: wall, door'),
        ('x', 194, 'goal house: wall, right window'),
        ('m', 195, 'goal house doorstep (the goal trigger goes here)')]
TREES = [('t', 117, 'round tree'), ('^', 118, 'pine tree'), ('0', 119, 'apple tree'),
         ('%', 120, 'blossoming tree'), ('v', 121, 'round bush')]
DECOR = [('{', 196, 'flower bed, red'), ('}', 198, 'flower bed, yellow'),
         ('B', 200, 'park bench'), ('I', 201, 'street lamp'), ('C', 204, 'fountain'),
         ('G', 206, 'boulder')]

DIRS = [(0, -1, 1), (1, 0, 2), (0, 1, 4), (-1, 0, 8)]


def family_table():
    """char -> (family, tile)"""
    t = {}
    for c, tile, _ in GROUND + TREES + DECOR + GOAL:
        t[c] = ('fixed', tile)
    for m, c in ROAD.items():
        t[c] = ('road', 5 + m)
    for c, tile, _ in ZEBRA:
        t[c] = ('zebra', tile)
    t['m'] = ('zebra', 195)  # the goal house's doorstep lies on the road and joins it
    for m, c in RIVER.items():
        t[c] = ('river', 64 + m)
    for c, tile, _ in BRIDGE:
        t[c] = ('bridge', tile)
    for m, c in RED_ROOF.items():
        t[c] = ('red', 122 + m)
    for m, c in SLATE_ROOF.items():
        t[c] = ('slate', 138 + m)
    for m, c in WALL_WINDOW.items():
        t[c] = ('wall', 154 + m)
    for m, c in WALL_DOOR.items():
        t[c] = ('wall', 158 + m)
    for m, c in HEDGE.items():
        t[c] = ('hedge', 101 + m)
    return t


NAMES = ['alone', 'up', 'right', 'up, right', 'down', 'up, down', 'right, down',
         'up, right, down', 'left', 'up, left', 'right, left', 'up, right, left', 'down, left',
         'up, down, left', 'right, down, left', 'up, right, down, left']


def legend():
    out = ['# The shared tile legend of all stages: `use ../town.legend` in a stage text.',
           '# Written by autotile.py --legend (edit the tables there, not this file).',
           '# Families are drawn with any of their characters; autotile.py picks the pieces.',
           'legend']

    def line(c, tile, words):
        out.append('  %s %-4d %s' % (c, tile, words))

    for e in GROUND:
        line(*e)
    for m, c in sorted(ROAD.items()):
        line(c, 5 + m, 'road, joining ' + NAMES[m])
    for e in ZEBRA:
        line(*e)
    for m, c in sorted(RIVER.items()):
        line(c, 64 + m, 'river, joining ' + NAMES[m])
    for e in BRIDGE:
        line(*e)
    for m, c in sorted(RED_ROOF.items()):
        line(c, 122 + m, 'red roof, joining ' + NAMES[m])
    for m, c in sorted(SLATE_ROOF.items()):
        line(c, 138 + m, 'slate roof, joining ' + NAMES[m])
    side = {1: 'left', 2: 'right', 3: 'left and right'}
    for m, c in sorted(WALL_WINDOW.items()):
        line(c, 154 + m, 'house wall with window, joining ' + side[m])
    for m, c in sorted(WALL_DOOR.items()):
        line(c, 158 + m, 'house wall with door, joining ' + side[m])
    for m, c in sorted(HEDGE.items()):
        line(c, 101 + m, 'hedge, joining ' + NAMES[m])
    for e in GOAL + TREES + DECOR:
        line(*e)
    out.append('end')
    chars = [l.split()[0] for l in out if l.startswith('  ')]
    assert len(chars) == len(set(chars)), 'a character twice in the legend'
    return '\n'.join(out) + '\n'


def fam_at(grid, x, y):
    table = family_table()
    if y < 0 or y >= len(grid) or x < 0 or x >= len(grid[0]):
        return 'edge'
    c = grid[y][x]
    return table[c][0] if c in table else 'other'


def joins(fam, nb, horizontal):
    """Does a cell of family fam join a neighbour of family nb (horizontal: the neighbour is
    left or right)?"""
    if nb == 'edge':
        return fam in ('road', 'river')
    if fam == 'road':
        return nb in ('road', 'zebra') or (nb == 'bridge')
    if fam == 'river':
        return nb == 'river' or nb == 'bridge'
    return nb == fam


def solve(grid):
    table = family_table()
    pieces = {'road': ROAD, 'river': RIVER, 'red': RED_ROOF, 'slate': SLATE_ROOF,
              'hedge': HEDGE}
    faults = []
    new = [list(r) for r in grid]
    for y, row in enumerate(grid):
        for x, c in enumerate(row):
            if c not in table:
                continue
            fam = table[c][0]
            if fam in pieces:
                mask = 0
                for dx, dy, bit in DIRS:
                    nb = fam_at(grid, x + dx, y + dy)
                    if nb == 'bridge':
                        b = grid[y + dy][x + dx]
                        along = (b == '=') == (dy == 0)  # '=' carries the road left-right
                        ok = along if fam == 'road' else not along
                    elif nb == 'edge':
                        # runs on past the edge only when it comes from the other side
                        ok = fam in ('road', 'river') and \
                            fam_at(grid, x - dx, y - dy) in (fam, 'zebra', 'bridge')
                    else:
                        ok = joins(fam, nb, dy == 0)
                    if ok:
                        mask |= bit
                if mask in pieces[fam]:
                    new[y][x] = pieces[fam][mask]
                else:
                    faults.append((x, y, '%s cell joining %s has no piece in the legend' %
                                   (fam, NAMES[mask])))
            elif fam == 'wall':
                door = c in WALL_DOOR.values()
                mask = (1 if fam_at(grid, x - 1, y) == 'wall' else 0) | \
                       (2 if fam_at(grid, x + 1, y) == 'wall' else 0)
                t = WALL_DOOR if door else WALL_WINDOW
                if mask in t:
                    new[y][x] = t[mask]
                else:
                    faults.append((x, y, 'a house wall needs a neighbour wall'))
    return [''.join(r) for r in new], faults


def process(path, check_only):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    try:
        start = next(i for i, l in enumerate(lines) if l.split('#')[0].strip() == 'map')
    except StopIteration:
        print('%s: no map block' % path)
        return False
    end = next(i for i in range(start + 1, len(lines)) if lines[i].strip() == 'end')
    rows = [lines[i].strip() for i in range(start + 1, end)]
    indent = lines[start + 1][:len(lines[start + 1]) - len(lines[start + 1].lstrip())]
    new, faults = solve(rows)
    for x, y, why in faults:
        print('%s: cell (%d, %d): %s' % (path, x, y, why))
    if not check_only:
        for k, r in enumerate(new):
            lines[start + 1 + k] = indent + r
        with open(path, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines))
    elif new != rows:
        print('%s: pieces that do not join their neighbours' % path)
        return False
    return not faults


def main(argv):
    if len(argv) == 2 and argv[1] == '--legend':
        sys.stdout.write(legend())
        return 0
    check = len(argv) > 1 and argv[1] == '--check'
    files = argv[2:] if check else argv[1:]
    if not files:
        sys.stderr.write(__doc__)
        return 2
    ok = True
    for p in files:
        ok = process(p, check) and ok
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
