# web_page_files.cmake -- build steps of the page's files, run as cmake -P:
#   -DSTEP=text -DFROM=file -DTO=file      copies a text file with a UTF-8 byte order mark, so that a browser
#                                          reads it as UTF-8 from any server, charset or not
#   -DSTEP=worker -DDIR=dir -DTEMPLATE=sw.js -DFILES=a,b,...
#                                          writes DIR/sw.js with the page's files and a version that is a hash
#                                          of their contents: a new build is a new worker, which takes its files
# Each writes its file only when its contents change, so that a server's ETags stay as they were.
if(STEP STREQUAL "text")
  file(READ "${FROM}" text)
  string(ASCII 239 187 191 bom)
  set(new "${bom}${text}")
  if(EXISTS "${TO}")
    file(READ "${TO}" old)
  endif()
  if(NOT "${new}" STREQUAL "${old}")
    file(WRITE "${TO}" "${new}")
  endif()
elseif(STEP STREQUAL "worker")
  string(REPLACE "," ";" names "${FILES}")
  set(hashes "")
  set(quoted "")
  foreach(name IN LISTS names)
    file(SHA256 "${DIR}/${name}" hash)
    string(APPEND hashes "${name} ${hash}\n")
    list(APPEND quoted "'${name}'")
  endforeach()
  string(SHA256 version "${hashes}")
  string(SUBSTRING "${version}" 0 16 ZORB_PAGE_VERSION)
  list(JOIN quoted ", " ZORB_PAGE_FILES)
  configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
else()
  message(FATAL_ERROR "web_page_files.cmake: STEP is text or worker")
endif()
