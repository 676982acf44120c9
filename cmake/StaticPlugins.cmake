# osric_link_static_plugins(<target>)
# With a static Qt on Linux, links into <target> the plugins the window needs,
# and no others: the xcb platform and the offscreen one (tests, benchmarks),
# the compose input context (dead keys), the JPEG reader. PNG is in Qt Gui,
# the Windows style in Qt Widgets. With a shared Qt the plugins are loaded
# from Qt's folder and this does nothing.
function(osric_link_static_plugins target)
    if(NOT OSRIC_QT_STATIC OR WIN32)
        return()
    endif()
    qt_import_plugins(${target}
        INCLUDE_BY_TYPE platforms Qt6::QXcbIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
                        platforminputcontexts Qt6::QComposePlatformInputContextPlugin
                        imageformats Qt6::QJpegPlugin)
endfunction()
