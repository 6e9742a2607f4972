# web_page_files.cmake -- build steps of the page's files, run as cmake -P:
#   -DSTEP=text -DFROM=file -DTO=file      copies a text file with a UTF-8 byte order mark, so that a browser
#                                          reads it as UTF-8 from any server, charset or not
#   -DSTEP=page -DFROM=index.html -DTO=file -DVERSION=text [-DADDRESS=https://host/folder/]
#                                          writes the page with its style sheet and its own scripts (those
#                                          beside FROM) inside it: one file for the browser to hand over
#                                          before anything shows, not eight; the version in its help, and
#                                          ADDRESS (or nothing) where its link preview's tags name it
#   -DSTEP=package_id -DJS=zorb.js -DDATA=zorb.data
#                                          names the media's package in zorb.js by its bytes, where the
#                                          packer gives it a random id
#   -DSTEP=worker -DDIR=dir -DTEMPLATE=sw.js -DFILES=a,b,...
#                                          writes DIR/sw.js with the page's files and a version that is a hash
#                                          of their contents: a new build is a new worker, which takes its files
# Each writes its file only when its contents change, so that a server's ETags stay as they were.
function(write_if_changed to new)
  if(EXISTS "${to}")
    file(READ "${to}" old)
  endif()
  if(NOT "${new}" STREQUAL "${old}")
    file(WRITE "${to}" "${new}")
  endif()
endfunction()

if(STEP STREQUAL "text")
  file(READ "${FROM}" text)
  string(ASCII 239 187 191 bom)
  set(new "${bom}${text}")
  write_if_changed("${TO}" "${new}")
elseif(STEP STREQUAL "page")
  get_filename_component(dir "${FROM}" DIRECTORY)
  file(READ "${FROM}" new)
  string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[a-z]+\\.css\">|<script src=\"[a-z]+\\.js\"></script>" tags "${new}")
  foreach(tag IN LISTS tags)
    string(REGEX MATCH "[a-z]+\\.(css|js)" name "${tag}")
    file(READ "${dir}/${name}" body)
    if(name MATCHES "css$")
      set(element style)
    else()
      set(element script)
    endif()
    # The text would end the element early.
    string(TOLOWER "${body}" lower)
    string(FIND "${lower}" "</${element}" cut)
    if(NOT cut EQUAL -1)
      message(FATAL_ERROR "web_page_files.cmake: ${name} holds </${element}> and cannot go inside the page")
    endif()
    # The browser's tools still name each script by its file.
    if(element STREQUAL "script")
      string(APPEND body "//# sourceURL=${name}\n")
    endif()
    string(REPLACE "${tag}" "<${element}>\n${body}</${element}>" new "${new}")
  endforeach()
  string(REPLACE "@ZORB_VERSION@" "${VERSION}" new "${new}")
  string(REPLACE "@ZORB_PAGE_ADDRESS@" "${ADDRESS}" new "${new}")
  write_if_changed("${TO}" "${new}")
elseif(STEP STREQUAL "package_id")
  file(READ "${JS}" js)
  file(SHA256 "${DATA}" hash)
  string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
  string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]*\"" "\"package_uuid\":\"${id}\"" new "${js}")
  write_if_changed("${JS}" "${new}")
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
  message(FATAL_ERROR "web_page_files.cmake: STEP is text, page, package_id or worker")
endif()
