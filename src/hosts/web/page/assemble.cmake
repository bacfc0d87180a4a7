# Puts the page together: the template with its style, the page's script and
# the program (its JavaScript with the WebAssembly and the shipped files
# inside) written in, so that index.html alone is the whole site.
#
#   cmake -DTEMPLATE=... -DCSS=... -DPAGE_JS=... -DLAB_JS=... -DTEACHER_CSS=... -DTEACHER_JS=...
#         -DSEAT_JS=... -DCLASS_SITE_JS=... -DPAPER_JS=... -DPROGRAM_JS=... -DOUT=... -P assemble.cmake
cmake_policy(VERSION 3.20)
file(READ ${TEMPLATE} page)
file(READ ${CSS} css)
file(READ ${PAGE_JS} page_js)
file(READ ${LAB_JS} lab_js)
file(READ ${PROGRAM_JS} program_js)
file(READ ${TEACHER_CSS} teacher_css)
file(READ ${TEACHER_JS} teacher_js)
file(READ ${SEAT_JS} seat_js)
file(READ ${CLASS_SITE_JS} class_site_js)
file(READ ${PAPER_JS} paper_js)
# A script written into the page must not end its own element early.
string(REPLACE "</script" "<\\/script" page_js "${page_js}")
string(REPLACE "</script" "<\\/script" program_js "${program_js}")
string(REPLACE "</script" "<\\/script" lab_js "${lab_js}")
foreach(part teacher_js seat_js class_site_js paper_js)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*KHOSOB PAGE CSS*/" "${css}" page "${page}")
string(REPLACE "/*KHOSOB TEACHER CSS*/" "${teacher_css}" page "${page}")
string(REPLACE "/*KHOSOB PAGE JS*/" "${page_js}" page "${page}")
string(REPLACE "/*KHOSOB LAB JS*/" "${lab_js}" page "${page}")
string(REPLACE "/*KHOSOB SEAT JS*/" "${seat_js}" page "${page}")
string(REPLACE "/*KHOSOB CLASS SITE JS*/" "${class_site_js}" page "${page}")
string(REPLACE "/*KHOSOB TEACHER JS*/" "${teacher_js}" page "${page}")
string(REPLACE "/*KHOSOB PAPER JS*/" "${paper_js}" page "${page}")
string(REPLACE "/*KHOSOB PROGRAM JS*/" "${program_js}" page "${page}")
file(WRITE ${OUT} "${page}")
