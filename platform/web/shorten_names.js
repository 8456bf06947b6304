// Shortens the local names of a page's JavaScript in place, run after an
// optimised link: node shorten_names.js TERSER PAGE.js
//
// Emscripten without Closure leaves every function's parameters and locals
// their full names, a tenth of what a visitor downloads once gzipped. The
// names are given by Emscripten's own terser, which keeps top-level names
// (the page's script and a program's own scripts call them) and every
// property, and leaves alone any scope that calls eval.
'use strict';
const acorn = require('acorn');
const fs = require('fs');
const path = require('path');

const [terserPath, page] = process.argv.slice(2);
const terser = require(path.resolve(terserPath));
const source = fs.readFileSync(page, 'utf8');
const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(source, {ecmaVersion: 2021}));
tree.figure_out_scope({});
// Names drawn from the letters the code uses most: the best for gzip.
tree.compute_char_frequency({});
tree.mangle_names({});
const text = tree.print_to_string({beautify: false, keep_quoted_props: true}) + '\n';
// Beside the page, then over it: a build stopped half way leaves the page
// as linked, which the next build links again.
const next = page + '.shortening';
fs.writeFileSync(next, text);
fs.renameSync(next, page);
