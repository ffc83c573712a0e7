# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The page of a suffixed program, varn-uuid-mpich(1): varn-uuid(1) with the
# program's name in its title and wherever the page names the command; the
# names that go on from it (varn-uuid-openmpi, varn-uuid.pc) stay.
#   cmake -DPAGE=man/varn-uuid.1 -DPROGRAM=varn-uuid-mpich -DOUTPUT=FILE -P suffixed_page.cmake
file(READ "${PAGE}" page)
string(TOUPPER "${PROGRAM}" title)
string(REPLACE "\n.Dt VARN-UUID 1\n" "\n.Dt ${title} 1\n" page "${page}")
string(REGEX REPLACE "varn-uuid([^-_.A-Za-z0-9])" "${PROGRAM}\\1" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
