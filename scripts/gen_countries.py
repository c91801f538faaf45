#!/usr/bin/env python3
"""Writes assets/texts/countries.json: the countries of the name popup in every language the game
speaks, sorted for each language and with the keys its search field matches.

    python3 scripts/gen_countries.py [--out ASSETS_DIR]

The table itself (the 230 English names the profile stores and the platform receives, and their
ISO 3166-1 codes) is assets/data/country_flags.json. The names shown come from Debian's iso-codes
(the English names of /usr/share/iso-codes/json/iso_3166-1.json and their translations in
/usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo), with the few corrections of OURS below. The
order of each language is ICU's collation for it (pinyin for Chinese), and the pinyin of the
Chinese names is ICU's Han-Latin transliteration, so the game itself needs no ICU: the desktop
and the browser build read the same small file. ICU is reached through its C API (ctypes), so
any python3 runs this with Debian's libicu; nothing else is needed.

The output depends only on those packages: running it again writes the same bytes.
"""

import argparse
import ctypes
import ctypes.util
import gettext
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
ISO_MO = "/usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo"
LANGUAGES = ["zh-Hans", "en"]
COLLATION = {"zh-Hans": "zh", "en": "en"}

# Where we name a place otherwise than iso-codes does. Kosovo, which ISO 3166-1 lacks (XK is a
# user-assigned code). Hong Kong, Macao and Taiwan as a game published in mainland China names
# them. The Chinese names in the spelling of China's standard place names where the package's
# translation has a typo (柬埔塞), another region's usage (瓜地马拉) or a dated form; the two
# Congos as Chinese tells them apart. The English names that the package inverts for its index
# ("Virgin Islands, British") in the order a player reads them.
OURS = {
    "xk": {"zh-Hans": "科索沃", "en": "Kosovo"},
    "hk": {"zh-Hans": "中国香港", "en": "Hong Kong, China"},
    "mo": {"zh-Hans": "中国澳门", "en": "Macao, China"},
    "tw": {"zh-Hans": "中国台湾", "en": "Taiwan, China"},
    "bd": {"zh-Hans": "孟加拉国"},
    "bo": {"zh-Hans": "玻利维亚"},
    "bw": {"zh-Hans": "博茨瓦纳"},
    "cd": {"zh-Hans": "刚果（金）", "en": "Democratic Republic of the Congo"},
    "cg": {"zh-Hans": "刚果（布）", "en": "Republic of the Congo"},
    "gt": {"zh-Hans": "危地马拉"},
    "kg": {"zh-Hans": "吉尔吉斯斯坦"},
    "kh": {"zh-Hans": "柬埔寨"},
    "lc": {"zh-Hans": "圣卢西亚"},
    "mt": {"zh-Hans": "马耳他"},
    "pf": {"zh-Hans": "法属波利尼西亚"},
    "sm": {"zh-Hans": "圣马力诺"},
    "bn": {"en": "Brunei"},
    "fm": {"en": "Micronesia"},
    "ps": {"en": "Palestine"},
    "ru": {"en": "Russia"},
    "vg": {"en": "British Virgin Islands"},
    "vi": {"en": "U.S. Virgin Islands"},
}


class Icu:
    """The few calls of ICU's C API this needs: collation sort keys and transliteration."""

    U_ZERO_ERROR = 0

    def __init__(self):
        names = {}
        for lib in ("icuuc", "icui18n"):
            found = ctypes.util.find_library(lib)
            if not found:
                sys.exit("gen_countries: ICU's lib%s is missing (Debian's libicu-dev, "
                         "scripts/install-deps installs it)" % lib)
            names[lib] = found
        self.i18n = ctypes.CDLL(names["icui18n"])
        # ICU's symbols carry its major version (ucol_open_72) unless it was built without.
        major = re.search(r"\.so\.(\d+)", names["icui18n"])
        self.suffix = ""
        if not hasattr(self.i18n, "ucol_open") and major:
            self.suffix = "_" + major.group(1)
        self.ucol_open = self.fn("ucol_open", ctypes.c_void_p, [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)])
        self.ucol_close = self.fn("ucol_close", None, [ctypes.c_void_p])
        self.ucol_getSortKey = self.fn("ucol_getSortKey", ctypes.c_int32,
                                       [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int32, ctypes.c_char_p,
                                        ctypes.c_int32])
        self.utrans_openU = self.fn("utrans_openU", ctypes.c_void_p,
                                    [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int, ctypes.c_char_p, ctypes.c_int32,
                                     ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)])
        self.utrans_close = self.fn("utrans_close", None, [ctypes.c_void_p])
        self.utrans_transUChars = self.fn("utrans_transUChars", None,
                                          [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int32),
                                           ctypes.c_int32, ctypes.c_int32, ctypes.POINTER(ctypes.c_int32),
                                           ctypes.POINTER(ctypes.c_int)])

    def fn(self, name, restype, argtypes):
        f = getattr(self.i18n, name + self.suffix)
        f.restype = restype
        f.argtypes = argtypes
        return f

    @staticmethod
    def check(status, what):
        if status.value > Icu.U_ZERO_ERROR:
            sys.exit("gen_countries: ICU failed in %s (error %d)" % (what, status.value))

    def sort_key(self, locale, text):
        status = ctypes.c_int(0)
        coll = self.ucol_open(locale.encode(), ctypes.byref(status))
        self.check(status, "ucol_open(%s)" % locale)
        try:
            source = text.encode("utf-16-le")
            size = self.ucol_getSortKey(coll, source, len(source) // 2, None, 0)
            out = ctypes.create_string_buffer(size)
            self.ucol_getSortKey(coll, source, len(source) // 2, out, size)
            return out.raw[:size]
        finally:
            self.ucol_close(coll)

    def transliterate(self, transform, text):
        status = ctypes.c_int(0)
        tid = transform.encode("utf-16-le")
        trans = self.utrans_openU(tid, len(tid) // 2, 0, None, 0, None, ctypes.byref(status))
        self.check(status, "utrans_openU(%s)" % transform)
        try:
            source = text.encode("utf-16-le")
            capacity = len(source) // 2 * 8 + 16
            buf = ctypes.create_string_buffer(source, capacity * 2)
            length = ctypes.c_int32(len(source) // 2)
            limit = ctypes.c_int32(length.value)
            self.utrans_transUChars(trans, buf, ctypes.byref(length), capacity, 0, ctypes.byref(limit),
                                    ctypes.byref(status))
            self.check(status, "utrans_transUChars(%s)" % transform)
            return buf.raw[:length.value * 2].decode("utf-16-le")
        finally:
            self.utrans_close(trans)


def is_han(ch):
    o = ord(ch)
    return 0x4E00 <= o <= 0x9FFF or 0x3400 <= o <= 0x4DBF or 0x20000 <= o <= 0x2FFFF


def pinyin(icu, name):
    """The syllables of the Han characters of `name`, toneless and in lower case: one each, so
    that the initials are the first letter of each."""
    syllables = []
    for ch in name:
        if is_han(ch):
            s = icu.transliterate("Han-Latin; Latin-ASCII; Lower", ch).strip()
            s = re.sub(r"[^a-z]", "", s)
            if s:
                syllables.append(s)
    return syllables


def folded(icu, text):
    """`text` in lower case with its accents taken off (Côte → cote)."""
    return icu.transliterate("Latin-ASCII; Lower", text)


def read_table():
    with open(os.path.join(ROOT, "assets", "data", "country_flags.json"), encoding="utf-8") as f:
        codes = json.load(f)["codes"]
    return list(codes.items())  # in table order


def read_iso():
    with open(ISO_JSON, encoding="utf-8") as f:
        entries = {e["alpha_2"].lower(): e for e in json.load(f)["3166-1"]}
    with open(ISO_MO, "rb") as f:
        zh = gettext.GNUTranslations(f)
    return entries, zh


def shown_names(code, entries, zh):
    names = {}
    entry = entries.get(code)
    if entry:
        # The short form where the package has one ("South Korea", not "Korea, Republic of").
        english = entry.get("common_name", entry["name"])
        names["en"] = english
        translated = zh.gettext(english)
        names["zh-Hans"] = translated if translated != english else zh.gettext(entry["name"])
    names.update(OURS.get(code, {}))
    for language in LANGUAGES:
        if language not in names or (language == "zh-Hans" and not any(is_han(c) for c in names[language])):
            sys.exit("gen_countries: no %s name for %s" % (language, code))
    return names


def build():
    icu = Icu()
    entries, zh = read_iso()
    countries = []
    for table_name, code in read_table():
        names = shown_names(code, entries, zh)
        syllables = pinyin(icu, names["zh-Hans"])
        search = []
        for text in [names[l] for l in LANGUAGES] + [table_name]:
            for key in (text.lower(), folded(icu, text)):
                if key not in search:
                    search.append(key)
        countries.append({"name": table_name, "code": code, **{l: names[l] for l in LANGUAGES},
                          "pinyin": "".join(syllables), "initials": "".join(s[0] for s in syllables),
                          "search": search})
    for language in LANGUAGES:
        # Ties (there are none today) keep the table's order.
        ranked = sorted(range(len(countries)),
                        key=lambda i: (icu.sort_key(COLLATION[language], countries[i][language]), i))
        for rank, i in enumerate(ranked):
            countries[i].setdefault("order", {})[language] = rank
    return countries


def write(countries, assets):
    out = os.path.join(assets, "texts", "countries.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    lines = ['{',
             ' "comment": "Made by scripts/gen_countries.py from Debian\'s iso-codes and ICU; edit the script and '
             'rerun it. Per country: the name stored and sent (the table name), its ISO code, the name shown in '
             'each language, its place in each language\'s order, the pinyin and its initials (matched from '
             'their start) and the lower-case names the search finds as part of a word.",',
             ' "languages": %s,' % json.dumps(LANGUAGES),
             ' "countries": [']
    for i, c in enumerate(countries):
        sep = "," if i + 1 < len(countries) else ""
        lines.append("  " + json.dumps(c, ensure_ascii=False) + sep)
    lines += [' ]', '}']
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets"),
                        help="the assets folder to write texts/countries.json into (default: the repository's)")
    args = parser.parse_args()
    out = write(build(), args.out)
    print("wrote %s" % out)


if __name__ == "__main__":
    main()
