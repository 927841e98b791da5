/* freeglut's internal header includes this X input extension header, which
   emscripten's X headers lack; nothing built for the browser uses it. */
