#!/usr/bin/env python3
"""Writes the productivity sample that a new database starts with.

    python3 tools/productivity_sample/make_sample.py [output]

The default output is data/SampleProductivity.xml, which is committed; run the
script again after changing a figure below. The file is a productivity export:
it can be imported like any other one.

Every row is the experience of one imaginary finished project: a size in one of
the eight size units, the effort in person-months, the duration in months and
the total costs in thousands. There are rows for every size unit, project type
and technology, at several sizes, so that every estimation method finds
experience to interpolate in out of the box. Users replace them with their own.

Where the figures come from
---------------------------

Effort of a new development with nominal tools (project type DEVL, technology
OOPD), by size unit:

KLOC, KDSI  COCOMO 81, semi-detached mode: PM = 3.0 * KDSI ** 1.12
            (B. W. Boehm, Software Engineering Economics, Prentice-Hall 1981;
            the same coefficients in the basic and, at nominal ratings, the
            intermediate model). The estimation's own COCOMO-I effort applies
            the formula to KLOC directly, so KLOC rows follow the same curve and
            the backward calculation from an effort gives back the size.

FCPT        C. Jones, "Software Estimating Rules of Thumb", IEEE Computer 29(3),
            March 1996, pp. 116-118: the schedule in calendar months is about
            FP ** 0.4 and the development staff about FP / 150, so the effort
            is about FP ** 1.4 / 150 person-months.

DAPT, OBPT  No productivity is published for data and object points counted
            with the weights of this system (its own counting of attributes,
            keys, relations and methods), so their rows follow the function
            point curve through the counts of a reference object: 10
            attributes, 2 keys, 3 relations and 5 methods give 7 function
            points (an average data object), 10 + 2*2 + 3*4 = 26 data points and
            10 + 3*2 + 5*4 = 36 object points. A size of d data points thus has
            the effort of d * 7/26 function points, o object points that of
            o * 7/36.

UCPT        G. Karner, "Resource Estimation for Objectory Projects", Objective
            Systems SF AB 1993: 20 staff hours per use case point (G. Schneider
            and J. P. Winters, Applying Use Cases, 2nd ed. 2001, give 20 to 28).

TEST        E. van Veenendaal and T. Dekkers, "Test Point Analysis: a method
            for test estimation", in Project Control for Software Quality,
            Shaker 1999: 0.7 to 2.0 test hours per test point; the rows take
            the middle of that range, 1.35. These rows give test effort.

ERRO        The error-based size is a number of errors. This system forecasts 7
            errors per thousand statements (its forward error metric), inside
            the 1 to 25 errors per thousand lines of delivered code that
            S. McConnell, Code Complete, 2nd ed. 2004, reports as industry
            experience; e errors are therefore sized as e / 7 KDSI and take the
            COCOMO 81 effort of that size.

Hours to person-months: 152 hours per person-month (B. W. Boehm et al.,
Software Cost Estimation with COCOMO II, Prentice Hall 2000).

Project types and technologies scale that effort; the multipliers are those of
COCOMO II.2000 (Boehm et al. 2000):

PROT  a prototype needs very low reliability (RELY VL 0.82) and very low
      documentation (DOCU VL 0.81): 0.82 * 0.81.
DEVL  new development: 1.
EVOL, MIGR, INTG  work on software that exists already. The measured size
      counts the work itself (the change rates of the measured items already
      scale it), so the reuse model's adaptation adjustment multiplier for a
      fully adapted part, AAM = (AA + AAF + SU * UNFM) / 100 with AAF = 100,
      adds what assessing and understanding the existing parts costs:
      EVOL  the team's own system: AA 4, SU 30 (nominal), UNFM 0.4    -> 1.16
      MIGR  moved to a new platform, unfamiliar: AA 4, SU 30, UNFM 1  -> 1.34
      INTG  others' components: AA 8, SU 50 (very low), UNFM 1        -> 1.58
Technologies, through the tool support rating TOOL: PROC (third-generation
languages, basic tools) L 1.09, OOPD N 1.00, WEBB H 0.90, RELA (database
environments with generators) VH 0.78.

Duration: COCOMO 81 semi-detached schedule TDEV = 2.5 * PM ** 0.35 months,
rounded, at least 1.

Costs: the sample assumes 10 (thousand, in the user's currency) per
person-month; Total_Costs is PM * 10, rounded. This is a round figure to be
replaced by the organisation's own rate, not a published one.
"""

import os
import sys

HOURS_PER_PERSON_MONTH = 152.0
COST_PER_PERSON_MONTH = 10.0  # thousands

PROJECT_TYPES = [
    ("PROT", 0.82 * 0.81),
    ("DEVL", 1.00),
    ("EVOL", (4 + 100 + 30 * 0.4) / 100),
    ("MIGR", (4 + 100 + 30 * 1.0) / 100),
    ("INTG", (8 + 100 + 50 * 1.0) / 100),
]

TECHNOLOGIES = [
    ("PROC", 1.09),
    ("RELA", 0.78),
    ("OOPD", 1.00),
    ("WEBB", 0.90),
]


def cocomo81(kdsi):
    return 3.0 * kdsi ** 1.12


def function_points(fp):
    return fp ** 1.4 / 150.0


REFERENCE_FP = 7.0
REFERENCE_DAPT = 10 + 2 * 2 + 3 * 4
REFERENCE_OBPT = 10 + 3 * 2 + 5 * 4
ERRORS_PER_KDSI = 7.0

# size unit, sizes, nominal effort in person-months of a size
SIZE_UNITS = [
    ("KLOC", [2, 5, 10, 20, 50, 100, 200, 500], cocomo81),
    ("KDSI", [2, 5, 10, 20, 50, 100, 200, 500], cocomo81),
    ("FCPT", [50, 100, 200, 500, 1000, 2000, 5000], function_points),
    ("DAPT", [200, 500, 1000, 2000, 5000, 10000, 20000],
     lambda d: function_points(d * REFERENCE_FP / REFERENCE_DAPT)),
    ("OBPT", [250, 500, 1000, 2500, 5000, 10000, 25000],
     lambda o: function_points(o * REFERENCE_FP / REFERENCE_OBPT)),
    ("UCPT", [25, 50, 100, 200, 500, 1000, 2000],
     lambda u: u * 20.0 / HOURS_PER_PERSON_MONTH),
    ("TEST", [200, 500, 1000, 2000, 5000, 10000],
     lambda t: t * 1.35 / HOURS_PER_PERSON_MONTH),
    ("ERRO", [10, 20, 50, 100, 200, 500, 1000, 2000],
     lambda e: cocomo81(e / ERRORS_PER_KDSI)),
]


def round_half_even(x):
    return int(round(x))  # Python rounds halves to the even neighbour


def tenths(x):
    """A person-month figure with one decimal, written without a trailing zero."""
    t = round_half_even(x * 10)
    return str(t // 10) if t % 10 == 0 else "%d.%d" % (t // 10, t % 10)


def rows():
    for unit, sizes, effort in SIZE_UNITS:
        for project_type, type_factor in PROJECT_TYPES:
            for technology, technology_factor in TECHNOLOGIES:
                for size in sizes:
                    pm = effort(size) * type_factor * technology_factor
                    pm_text = tenths(pm)
                    pm_stored = float(pm_text)
                    months = max(1, round_half_even(2.5 * pm_stored ** 0.35))
                    costs = round_half_even(pm_stored * COST_PER_PERSON_MONTH)
                    name = "Sample %s %s %s %d" % (unit, project_type, technology, size)
                    yield name, unit, project_type, technology, size, pm_text, months, costs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "SampleProductivity.xml")
    lines = [
        '<?xml version="1.0" encoding="UTF-8" ?>',
        '<!--DOCTYPE QUORIMET_PRODUCTIVITY SYSTEM "Quorimet_Productivity.xsd"-->',
        '<QUORIMET_PRODUCTIVITY_TABLE Name="Productivitys.db">',
    ]
    count = 0
    for name, unit, project_type, technology, size, pm, months, costs in rows():
        lines += [
            "<ROW>",
            '<KEYFIELD Name="Productivity_Name" Type="string">%s</KEYFIELD>' % name,
            '<KEYFIELD Name="Productivity_Type" Type="string">%s</KEYFIELD>' % unit,
            '<DATAFIELD Name="Project_Type" Type="string">%s</DATAFIELD>' % project_type,
            '<DATAFIELD Name="Project_Technology" Type="string">%s</DATAFIELD>' % technology,
            '<DATAFIELD Name="Nr_Units" Type="integer">%d</DATAFIELD>' % size,
            '<DATAFIELD Name="Nr_Person_Months" Type="float">%s</DATAFIELD>' % pm,
            '<DATAFIELD Name="Nr_Calender_Months" Type="integer">%d</DATAFIELD>' % months,
            '<DATAFIELD Name="Total_Costs" Type="integer">%d</DATAFIELD>' % costs,
            "</ROW>",
        ]
        count += 1
    lines.append("</QUORIMET_PRODUCTIVITY_TABLE>")
    with open(output, "w", encoding="utf-8", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
    print("%d rows written to %s" % (count, output))


if __name__ == "__main__":
    main()
