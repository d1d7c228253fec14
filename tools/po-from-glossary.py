#!/usr/bin/env python3
"""Writes a translation catalogue (LANG.po) from a template and a glossary.

The glossary holds a language's words once per unit and category, and this
step derives every message of the template from it, so that the five messages
of a unit (symbol, description, lookup names, real and integer formats) can
never disagree, and a regenerated template is translated again by running the
step once more:

    tools/po-from-glossary.py po/glossary/es.json po/tesmara6.pot po/es.po

The glossary is JSON:

    {
      "language": "es", "team": "Spanish",
      "plural_forms": "nplurals=2; plural=(n != 1);",
      "title": "Spanish translation of the tesmara6 messages",
      "categories": {"0": {"Length": "Longitud", "%1 %2": "%1 %2"}},
      "units": {"2007": {"description": "kilómetros",
                         "names": ["kilómetro", "kilómetros"],
                         "real": "%1 kilómetros",
                         "integer": ["%1 kilómetro", "%1 kilómetros"],
                         "symbol": "km"}},
      "messages": {"context\\u0004text": "translation", "text": "translation"}
    }

A unit's "symbol" may be left out: the template's symbol is kept. A
category's "%1 %2" may be left out: "%1 %2" is kept. The lookup names are the
translated "names" followed by the template's English names, duplicates
dropped, so English input keeps working; an English name that the language
gives another unit of the same category is dropped too, so that the language's
own name finds its unit ("gr", the grain's symbol, is the gram in Spanish). "messages" translates any message of
the template not tied to a unit or category (a list for plural messages).
Every message left without a translation is listed and the status is 1.
"""
import json
import re
import sys


def parse_entries(text):
    """Splits a template into its entries: lists of lines, header first."""
    return [block.split("\n") for block in text.strip("\n").split("\n\n")]


def unquote(line):
    return json.loads(line[line.index('"'):])


def quote(text):
    return json.dumps(text, ensure_ascii=False)


def field(lines, keyword):
    """The string of a keyword (msgctxt, msgid, msgid_plural), or None."""
    for index, line in enumerate(lines):
        if line.startswith(keyword + " "):
            value = unquote(line)
            for continuation in lines[index + 1:]:
                if not continuation.startswith('"'):
                    break
                value += unquote(continuation)
            return value
    return None


def message_lines(lines):
    """The entry without its translation and without a fuzzy flag."""
    kept, in_translation = [], False
    for line in lines:
        if line.startswith("msgstr"):
            in_translation = True
        elif not line.startswith('"'):
            in_translation = False
        if not in_translation and line != "#, fuzzy":
            kept.append(line)
    return kept


def references(lines):
    refs = []
    for line in lines:
        if line.startswith("#: "):
            refs += line[3:].split()
    return refs


def categories_of_units(entries):
    """The category of each unit: the one in whose part of the template most
    of its messages stand (a message may be shared by units of two)."""
    votes, category = {}, None
    for lines in entries:
        for ref in references(lines):
            kind, _, key = ref.partition(":")
            if kind == "category":
                category = key
            elif kind == "unit" and category is not None:
                counts = votes.setdefault(key, {})
                counts[category] = counts.get(category, 0) + 1
    return {unit: max(counts, key=counts.get) for unit, counts in votes.items()}


# Currencies share generic names on purpose (franc, koruna, lira).
CURRENCY_CATEGORY = "8"


def names_taken(glossary, categories):
    """For each unit, the names that the language gives the other units of its
    category, currencies aside."""
    own = {}
    for key, unit in glossary.get("units", {}).items():
        if categories.get(key) == CURRENCY_CATEGORY:
            continue
        for name in unit.get("names", []):
            own.setdefault((categories.get(key), name), set()).add(key)
    return {key: {name for (category, name), units in own.items()
                  if category == categories.get(key) and key not in units}
            for key in glossary.get("units", {})}


def unit_translation(glossary, refs, context, msgid, nplurals, taken):
    """The translation of a unit's message, from the first unit that has it."""
    for ref in refs:
        kind, _, key = ref.partition(":")
        if kind != "unit" or key not in glossary.get("units", {}):
            continue
        unit = glossary["units"][key]
        if context.endswith("unit symbol"):
            return unit.get("symbol", msgid)
        if context in ("unit description in lists", "currency name"):
            if "description" in unit:
                return unit["description"]
        elif context.endswith("unit synonyms for matching user input"):
            if "names" in unit:
                english = [name for name in msgid.split(";") if name not in taken.get(key, set())]
                names = []
                for name in unit["names"] + english:
                    if name and name not in names:
                        names.append(name)
                return ";".join(names)
        elif context == "amount in units (real)":
            if "real" in unit:
                return unit["real"]
        elif context == "amount in units (integer)":
            forms = unit.get("integer")
            if forms is not None:
                if len(forms) != nplurals:
                    raise ValueError(f"unit {key}: {len(forms)} integer forms, the language has {nplurals}")
                return forms
    return None


def category_translation(glossary, refs, msgid):
    for ref in refs:
        kind, _, key = ref.partition(":")
        if kind == "category":
            category = glossary.get("categories", {}).get(key, {})
            if msgid in category:
                return category[msgid]
            if msgid == "%1 %2":
                return msgid
    return None


def translate(glossary, lines, nplurals, taken):
    context = field(lines, "msgctxt")
    msgid = field(lines, "msgid")
    refs = references(lines)
    messages = glossary.get("messages", {})
    key = msgid if context is None else context + "\u0004" + msgid
    if key in messages:
        return messages[key]
    if context is not None and any(ref.startswith("unit:") for ref in refs):
        return unit_translation(glossary, refs, context, msgid, nplurals, taken)
    return category_translation(glossary, refs, msgid)


def project_of(entries):
    """The template's Project-Id-Version, which the catalogue keeps."""
    for lines in entries:
        if field(lines, "msgid") == "":
            found = re.search(r"Project-Id-Version: ([^\n]*)", field(lines, "msgstr") or "")
            if found:
                return found.group(1)
    return "tesmara6"


def header(glossary, template_name, project):
    title = glossary.get("title", f"{glossary.get('team', glossary['language'])} translation of the messages")
    fields = [
        "Project-Id-Version: " + project,
        "Report-Msgid-Bugs-To: ",
        "PO-Revision-Date: " + glossary.get("revision_date", "2026-12-25 12:00+0000"),
        "Last-Translator: Tesmara translators",
        "Language-Team: " + glossary.get("team", glossary["language"]),
        "Language: " + glossary["language"],
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=UTF-8",
        "Content-Transfer-Encoding: 8bit",
        "Plural-Forms: " + glossary["plural_forms"],
    ]
    lines = [
        f"# {title}.",
        "# Generated by tools/po-from-glossary.py from the glossary of the language",
        f"# and {template_name}; edit the glossary, then run the step again.",
        'msgid ""',
        'msgstr ""',
    ]
    lines += [quote(item + "\n") for item in fields]
    return lines


def main(glossary_path, template_path, output_path):
    with open(glossary_path, encoding="utf-8") as file:
        glossary = json.load(file)
    with open(template_path, encoding="utf-8") as file:
        entries = parse_entries(file.read())
    nplurals = int(re.search(r"nplurals=(\d+)", glossary["plural_forms"]).group(1))
    taken = names_taken(glossary, categories_of_units(entries))
    template_name = template_path.rsplit("/", 1)[-1]
    output = [header(glossary, template_name, project_of(entries))]
    missing = []
    for lines in entries:
        if field(lines, "msgid") == "":
            continue
        kept = message_lines(lines)
        translation = translate(glossary, lines, nplurals, taken)
        plural = field(lines, "msgid_plural") is not None
        if translation is None or translation == "" or translation == []:
            missing.append((field(lines, "msgctxt"), field(lines, "msgid"), references(lines)))
            translation = [""] * nplurals if plural else ""
        if plural:
            if isinstance(translation, str):
                translation = [translation] * nplurals
            kept += [f"msgstr[{index}] {quote(form)}" for index, form in enumerate(translation)]
        else:
            if isinstance(translation, list):
                raise ValueError(f"a list for the singular message {field(lines, 'msgid')!r}")
            kept.append("msgstr " + quote(translation))
        output.append(kept)
    with open(output_path, "w", encoding="utf-8") as file:
        file.write("\n\n".join("\n".join(lines) for lines in output) + "\n")
    for context, msgid, refs in missing:
        print(f"{output_path}: untranslated: {' '.join(refs)} [{context}] {msgid!r}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
