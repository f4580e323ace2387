#!/usr/bin/env python3
"""Compiles the rules scripts, ID.rules, into the game data "gamescript". docs/rules-scripts.md describes the language."""

import argparse
import json
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FORMAT_VERSION = 2
FIRST_SCRIPT = "default"  # The game takes the first script in place of one that it cannot find.

NUMBER = r"-?\d+(?:\.\d+)?"
TOKEN = re.compile(rf'"[^"]*"|#.*|{NUMBER}|\w+|[-+*/=!<>]=|\S')
COMPARISONS = {"==": "Equal", "!=": "NotEqual", "<": "LessThan", "<=": "LessThanOrEqual",
               ">=": "GreaterThanOrEqual", ">": "GreaterThan"}
ASSIGNMENTS = {"=": "Set", "+=": "Increment", "-=": "Decrement", "*=": "Multiply", "/=": "Divide"}
FLAGS = {"true": 1, "false": 0}


def enum_names(header, enum):
    declaration = re.search(rf"ENGINE_ENUM\({enum},(.*?)\);", (ROOT / header).read_text(), re.DOTALL)
    return set(re.findall(r"\w+", declaration[1])) - {"None", "Unknown", "Custom"}


EVENTS = enum_names("game/config/match/script/ScriptEvent.h", "eScriptEvent")
ACTIONS = enum_names("game/config/match/script/ScriptVocabulary.h", "eScriptAction")
BUILT_INS = enum_names("game/config/match/script/ScriptVocabulary.h", "eScriptVariable")
PLAY_STATES = enum_names("game/matchsetup/PlayState.h", "ePlayState") | {"None"}


@dataclass
class Line:
    """A line's tokens, and the lines indented under it."""

    place: str
    tokens: list
    indent: int
    block: list = field(default_factory=list)

    def fail(self, message):
        sys.exit(f"{self.place}: error: {message}")


def read_lines(file):
    top = Line(str(file), [], -1)
    open_lines = [top]
    for number, text in enumerate(file.read_text().splitlines(), 1):
        tokens = [token for token in TOKEN.findall(text) if not token.startswith("#")]
        if not tokens:
            continue
        line = Line(f"{file}:{number}", tokens, len(text) - len(text.lstrip()))
        if open_lines[-1].tokens[-1:] == [","]:
            open_lines[-1].tokens += tokens
            continue
        while line.indent <= open_lines[-1].indent:
            open_lines.pop()
        parent = open_lines[-1]
        if (parent is not top and parent.tokens[-1] != ":") or (parent.block and parent.block[0].indent != line.indent):
            line.fail("unexpected indentation")
        parent.block.append(line)
        open_lines.append(line)
    return top.block


def split(tokens, separator):
    pieces = [[]]
    for token in tokens:
        if token == separator:
            pieces.append([])
        else:
            pieces[-1].append(token)
    return pieces


def items(line, tokens):
    """The tokens of a list with commas."""
    pieces = split(tokens, ",") if tokens else []
    if any(len(piece) != 1 for piece in pieces):
        line.fail("expected single values with commas between them")
    return [piece[0] for piece in pieces]


def is_number(token):
    return re.fullmatch(NUMBER, token) is not None


def declare_variable(line, name, tokens):
    match tokens:
        case [text] if text.startswith('"'):
            return {"id": name, "type": "String", "string": text[1:-1]}
        case [number] if is_number(number) or number in FLAGS:
            return {"id": name, "type": "Float", "value": float(FLAGS.get(number, number))}
        case ["[", *numbers, "]"] if all(map(is_number, items(line, numbers))):
            return {"id": name, "type": "FloatList", "string": "".join(numbers)}
    line.fail("a variable starts as a number, a text or a list of numbers")


def declare_curve(line, name, tokens):
    points = {}
    for point in split(tokens, ","):
        match point:
            case [x, ":", y] if is_number(x) and is_number(y):
                points[x] = float(y)
            case _:
                line.fail("a curve is a list of X: Y")
    return {"id": name, "curve": points}


class Script:
    def __init__(self, file):
        self.id = file.stem
        self.fallback_ids, self.variables, self.curves, self.handlers = [], [], [], {}
        self.fallbacks = []
        self.uses_line = None
        for line in read_lines(file):
            match line.tokens:
                case ["uses", *ids]:
                    self.fallback_ids += items(line, ids)
                    self.uses_line = line
                case ["var", name, "=", *value] if name.isupper():
                    self.variables.append(declare_variable(line, name, value))
                case ["curve", name, "=", *points]:
                    self.curves.append(declare_curve(line, name, points))
                case ["on", event, ":"] if event in EVENTS:
                    self.add_handler(line, event, "")
                case ["def", name, ":"]:
                    self.add_handler(line, "Custom", name)
                case _:
                    line.fail("expected uses, var NAME, curve, def, or on and an event")

    def add_handler(self, line, event, name):
        if (event, name) in self.handlers:
            line.fail(f"{name or event} is given twice")
        self.handlers[event, name] = line

    def link(self, scripts):
        for fallback_id in self.fallback_ids:
            if fallback_id not in scripts or self in scripts[fallback_id].family():
                self.uses_line.fail(f"{fallback_id} does not exist, or uses this script")
            self.fallbacks.append(scripts[fallback_id])

    def family(self):
        return [self] + [script for fallback in self.fallbacks for script in fallback.family()]

    def compile(self):
        roots = [{"event": event, "custom_event": name, "sections": self.sections(line)}
                 for (event, name), line in self.handlers.items()]
        return {"id": self.id, "fallback_ids": self.fallback_ids, "variables": self.variables, "curves": self.curves,
                "sections": roots}

    def sections(self, parent):
        """A section runs its subsections before its actions, so each run of statements gets a section of its own."""
        if not parent.block:
            parent.fail("expected an indented block")
        sections = []
        for line in parent.block:
            follows_if = bool(sections) and "conditions" in sections[-1]
            match line.tokens:
                case ["if", *test, ":"]:
                    sections.append(self.guard(line, test) | self.body(line))
                case ["elif", *test, ":"] if follows_if:
                    sections.append({"else": True} | self.guard(line, test) | self.body(line))
                case ["else", ":"] if follows_if:
                    sections.append({"else": True} | self.body(line))
                case _ if sections and list(sections[-1]) == ["actions"]:
                    sections[-1]["actions"] += self.actions(line, line.tokens)
                case _:
                    sections.append({"actions": self.actions(line, line.tokens)})
        return sections

    def body(self, line):
        sections = self.sections(line)
        last = sections.pop() if list(sections[-1]) == ["actions"] else {}
        return {"subsections": sections} | last

    def guard(self, line, tokens):
        is_or = "or" in tokens or "in" in tokens
        if is_or and "and" in tokens:
            line.fail("'and' does not mix with 'or' or 'in': nest one test inside the other")
        terms = split(tokens, "or" if is_or else "and")
        return {"or_conditions": is_or, "conditions": [c for term in terms for c in self.conditions(line, term)]}

    def conditions(self, line, tokens):
        def compare(left, comparison, right):
            primary = self.operand(line, left)
            if "variable" not in primary:
                line.fail(f"a test starts with a variable, not {left}")
            return {"primary": primary, "comparison": COMPARISONS[comparison], "secondary": self.operand(line, right)}

        match tokens:
            case [flag]:
                return [compare(flag, "==", "true")]
            case ["not", flag]:
                return [compare(flag, "==", "false")]
            case [left, "in", *choices] if choices:
                return [compare(left, "==", choice) for choice in items(line, choices)]
            case [left, comparison, right] if comparison in COMPARISONS:
                return [compare(left, comparison, right)]
        line.fail(f"cannot read the test '{' '.join(tokens)}'")

    def actions(self, line, tokens):
        def action(name, *operands):
            return [{"action": name, "variables": [self.operand(line, operand) for operand in operands]}]

        match tokens:
            case ["finally", *statement]:
                return self.actions(line, statement) + action("Stop")
            case ["call", name]:
                if not any(("Custom", name) in script.handlers for script in self.family()):
                    line.fail(f"there is no def {name}")
                return action("TriggerCustomEvent", f'"{name}"')
            case [target, assignment, value] if assignment in ASSIGNMENTS:
                return action(ASSIGNMENTS[assignment], target, value)
            case [name, *operands] if name in ACTIONS:
                return action(name, *items(line, operands))
        line.fail(f"cannot read the statement '{' '.join(tokens)}'")

    def operand(self, line, token):
        if is_number(token) or token in FLAGS:
            return {"number": float(FLAGS.get(token, token))}
        if token.startswith('"') or token in PLAY_STATES:
            return {"string": token.strip('"')}
        if token in BUILT_INS:
            return {"variable": token}
        if any(variable["id"] == token for script in self.family() for variable in script.variables):
            return {"variable": "Custom", "custom": token}
        line.fail(f"{token} is not a variable or a play state")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("folder", type=Path)
    arguments = parser.parse_args()

    files = sorted(arguments.folder.glob("*.rules"), key=lambda file: (file.stem != FIRST_SCRIPT, file.stem))
    scripts = {file.stem: Script(file) for file in files}
    for script in scripts.values():
        script.link(scripts)
    entry = {"version": FORMAT_VERSION, "scripts": [script.compile() for script in scripts.values()]}
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_text(json.dumps(entry))


if __name__ == "__main__":
    main()
