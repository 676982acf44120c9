# osric_link_static_plugins(<target>)
# With a static Qt, links into <target> the plugins the window needs, and no
# others: the platform (xcb, or Windows) and the offscreen one (tests,
# benchmarks), on Linux the compose input context (dead keys), the JPEG
# reader. PNG is in Qt Gui, the Windows style in Qt Widgets. With a shared Qt
# the plugins are loaded from Qt's folder and this does nothing.
function(osric_link_static_plugins target)
    if(NOT OSRIC_QT_STATIC)
        return()
    endif()
    if(WIN32)
        qt_import_plugins(${target}
            INCLUDE_BY_TYPE platforms Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
                            imageformats Qt6::QJpegPlugin
            EXCLUDE_BY_TYPE styles)
        return()
    endif()
    qt_import_plugins(${target}
        INCLUDE_BY_TYPE platforms Qt6::QXcbIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
                        platforminputcontexts Qt6::QComposePlatformInputContextPlugin
                        imageformats Qt6::QJpegPlugin)
endfunction()
