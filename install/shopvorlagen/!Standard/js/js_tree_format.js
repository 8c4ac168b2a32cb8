var TREE_FORMAT = [
{MARGIN_TREE_LEFT},
{MARGIN_TREE_TOP},
{TREE_BRANCH},
["{G_PLUS}", "{G_PLUSBOTTOM}", "{G_MINUS}", "{G_MINUSBOTTOM}"],
["{G_LINE}", "{G_JOIN}", "{G_JOINBOTTOM}", "{G_NULL}"],
["{G_FOLDER}", "{G_FOLDEROPEN}", "{G_PAGE}"],
[{TREE_IDENT}],
{TREE_SPACING},
"{TREE_FOLDER_ALIGN}",
"{COL_TREE}",
"{COL_TREE_SELECTED}",
"clsNode",
"clsNodeFirst",
"clsLinkNode",
false,
"{G_EXTERN}",
"{G_LINK}"
];
var empty_line = "\u0000empty_line";
