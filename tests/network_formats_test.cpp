// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dual_graph.h"
#include "input_file.h"
#include "network_failures.h"
#include "network_load.h"
#include "network_outcome.h"
#include "network_reader.h"
#include "structured_readers.h"

namespace dualcut::planar {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(DUALCUT_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each edge as its two end names in order, q and weight: what a network means, whatever the
// order its file keeps.
using EdgeMeaning = std::tuple<std::string, std::string, double, double>;

std::vector<EdgeMeaning> Meaning(const Network& network) {
    std::vector<EdgeMeaning> edges;
    for (const NetworkEdge& edge : network.edges) {
        std::string a = network.vertices[edge.from];
        std::string b = network.vertices[edge.to];
        if (b < a) std::swap(a, b);
        edges.emplace_back(a, b, edge.q.value_or(-1), edge.weight);
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

std::vector<std::size_t> FaceSizes(const DualGraph& dual) {
    std::vector<std::size_t> sizes;
    for (const auto& face : dual.faces)
        sizes.push_back(face.size());
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The same grid, with q, weight and positions, saved by networkx (GraphML, GML), laid out by
// Graphviz's neato (DOT) and written as an edge list with a header.
TEST(NetworkFormats, EachFormatReadsTheSameGrid) {
    const Network list =
        ReadNetworkAs(Fixture("grid-3x3.txt"), "grid.txt", NetworkFormat::kAuto, '.');
    ASSERT_EQ(list.edges.size(), 12u);
    EXPECT_EQ(list.edges[3].q, 0.003);
    EXPECT_EQ(list.edges[3].weight, 2.0);
    const DualGraph listDual = DualOf(list);
    for (const char* file :
         {"grid-3x3.networkx.graphml", "grid-3x3.networkx.gml", "grid-3x3.neato.dot"}) {
        const Network network = ReadNetworkAs(Fixture(file), file, NetworkFormat::kAuto, '.');
        EXPECT_EQ(Meaning(network), Meaning(list)) << file;
        EXPECT_EQ(FaceSizes(DualOf(network)), FaceSizes(listDual)) << file;
        ASSERT_EQ(network.x.size(), 9u) << file;
        for (std::size_t v = 0; v < 9; ++v) {
            EXPECT_FALSE(std::isnan(network.x[v]) || std::isnan(network.y[v])) << file;
        }
    }
    // networkx keeps the positions it was given: column and row.
    const Network graphml = ReadGraphml(Fixture("grid-3x3.networkx.graphml"), "g.graphml");
    for (std::size_t v = 0; v < 9; ++v) {
        const std::string& name = graphml.vertices[v];
        EXPECT_EQ(graphml.x[v], name[1] - '1') << name;
        EXPECT_EQ(graphml.y[v], name[0] - 'a') << name;
    }
}

TEST(NetworkFormats, ChosenByExtensionOrByName) {
    EXPECT_EQ(FormatOfFile("dir.d/net.GraphML"), NetworkFormat::kGraphml);
    EXPECT_EQ(FormatOfFile("net.gv"), NetworkFormat::kDot);
    EXPECT_EQ(FormatOfFile("net.gml"), NetworkFormat::kGml);
    EXPECT_EQ(FormatOfFile("dir.gml/net"), NetworkFormat::kEdgeList);
    EXPECT_EQ(FormatOfFile("standard input"), NetworkFormat::kEdgeList);
    const Network dot = ReadNetworkAs("graph { a -- b -- c -- a }", "-", NetworkFormat::kDot, '.');
    EXPECT_EQ(dot.edges.size(), 3u);
}

std::string Refusal(std::string_view text, const std::string& file) {
    try {
        ReadNetworkAs(text, file, NetworkFormat::kAuto, '.');
    } catch (const NetworkError& e) {
        return e.what();
    }
    return {};
}

std::string GraphmlEdges(const std::string& keys, const std::string& edges) {
    return "<?xml version='1.0'?><graphml>" + keys +
           "<graph edgedefault='undirected'><node id='a'/><node id='b'/><node id='c'/>" + edges +
           "</graph></graphml>";
}

// Vertex names stay unique: a label that another vertex shows too, as its label or its id, gets
// its id beside it.
TEST(NetworkFormats, NamesFromLabelsUniqueEvenWhenShared) {
    const Network gml = ReadGml(
        "graph [ node [ id 1 label \"x\" ] node [ id 2 label \"y\" ] node [ id 3 label \"y\" ]\n"
        "  node [ id 4 ] edge [ source 1 target 2 ] edge [ source 2 target 3 ]\n"
        "  edge [ source 3 target 4 ] edge [ source 4 target 1 ] ]",
        "n.gml");
    EXPECT_EQ(gml.vertices, (std::vector<std::string>{"x", "y (2)", "y (3)", "4"}));
    const struct {
        std::string file;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"n.dot", "graph { a [label=b]; a -- b -- c -- a }", {"b (a)", "b", "c"}},
        // Even the label with its id beside it may be another vertex's id.
        {"n.dot",
         "graph { a [label=b]; x [label=\"b (a)\"]; a -- b -- x -- a; x -- \"b (a)\" }",
         {"a", "b", "b (a) (x)", "b (a)"}},
        {"n.graphml",
         GraphmlEdges("<key id='l' for='node' attr.name='label'/>",
                      "<node id='d'><data key='l'>a</data></node><edge source='a' target='b'/>"
                      "<edge source='b' target='d'/><edge source='d' target='a'/>"),
         {"a", "b", "a (d)", "c"}},
        {"n.gml",
         "graph [ node [ id 1 label \"2\" ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 ] "
         "edge [ source 2 target 3 ] edge [ source 3 target 1 ] ]",
         {"2 (1)", "2", "3"}},
    };
    for (const auto& c : cases) {
        const Network network = ReadNetworkAs(c.text, c.file, NetworkFormat::kAuto, '.');
        EXPECT_EQ(network.vertices, c.names) << c.text;
    }
    const Network dot = ReadDot(
        "digraph { node [label=\"\\N\"]; a [label=Alpha]; a -> b [q=0]; b -> c [q=0.5]; c -> a "
        "[q=1] }",
        "n.dot");
    EXPECT_EQ(dot.vertices, (std::vector<std::string>{"Alpha", "b", "c"}));
    ASSERT_EQ(dot.edges.size(), 3u);
    EXPECT_EQ(dot.edges[2].q, 1.0);
}

TEST(NetworkFormats, BadAttributesAreNamed) {
    const std::string q = "<key id='d0' for='edge' attr.name='q' attr.type='double'/>";
    const struct {
        std::string file;
        std::string text;
        std::string message;
    } cases[] = {
        {"n.graphml",
         GraphmlEdges(q, "<edge source='a' target='b'><data key='d0'>1.5</data></edge>"),
         "n.graphml: edge a-b: the q 1.5 is not a probability from 0 to 1"},
        {"n.graphml",
         GraphmlEdges(q,
                      "<edge source='a' target='b'><data key='d0'>0.1</data></edge>"
                      "<edge source='b' target='c'/>"),
         "n.graphml: edge b-c has no q, which other edges have"},
        {"n.graphml",
         GraphmlEdges("<key id='w' for='all' attr.name='weight'><default>x</default></key>",
                      "<edge source='a' target='b'/>"),
         "n.graphml: edge a-b: the weight x is not a real"},
        {"n.graphml",
         GraphmlEdges(
             "<key id='k' for='node' attr.name='x'/>",
             "<edge source='a' target='b'/><node id='d'><data key='k'>1e999</data></node>"),
         "n.graphml: node d: the x 1e999 is out of range"},
        {"n.dot", "graph { a -- b [rate=-2]; b -- c [rate=1] }",
         "n.dot: edge a-b: the rate -2 is negative"},
        {"n.dot", "graph { a -- b [p=0.5]; b -- c [q=0.25]; c -- a }",
         "n.dot: edge c-a has no p, which other edges have"},
        {"n.gml", "graph [ node [ id 1 ] node [ id 2 ] edge [ source 1 target 2 q \"half\" ] ]",
         "n.gml: edge 1-2: the q half is not a real"},
        // Quoted as written, not as the 17 digits of its double.
        {"n.gml", "graph [ node [ id 1 ] node [ id 2 q 1.1 ] edge [ source 1 target 2 ] ]",
         "n.gml: node 2: the q 1.1 is not a probability from 0 to 1"},
        {"n.txt", "u v q\na b 0.5\nb c 2\n", "n.txt:3: the q 2 is not a probability from 0 to 1"},
        {"n.txt", "u v rate weight\na b 1\n",
         "n.txt:2: expected \"u v rate weight\", found no weight"},
        {"n.txt", "u v q\na b 0.5 1\n", "n.txt:2: expected \"u v q\", found more"},
        {"n.txt", "u v q p\n", "n.txt:1: the header names p twice"},
        // A NaN written in the file is a value, not a missing one.
        {"n.gml",
         "graph [ node [ id 1 ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 q NAN ] "
         "edge [ source 2 target 3 q NAN ] edge [ source 3 target 1 q NAN ] ]",
         "n.gml: edge 1-2: the q NAN is not a real"},
        {"n.gml",
         "graph [ node [ id 1 ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 q 0.1 ] "
         "edge [ source 2 target 3 q nan ] edge [ source 3 target 1 q 0.1 ] ]",
         "n.gml: edge 2-3: the q nan is not a real"},
        {"n.gml",
         "graph [ node [ id 1 ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 ] "
         "edge [ source 2 target 3 weight NaN ] edge [ source 3 target 1 ] ]",
         "n.gml: edge 2-3: the weight NaN is not a real"},
        {"n.gml",
         "graph [ node [ id 1 y -nan ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 ] "
         "edge [ source 2 target 3 ] edge [ source 3 target 1 ] ]",
         "n.gml: node 1: the y -nan is not a real"},
        // p and q name one probability: both are taken only when equal.
        {"n.dot", "graph { a -- b [p=0.1, q=0.2]; b -- c [q=0.1]; c -- a [q=0.1] }",
         "n.dot: edge a-b: the p 0.1 and the q 0.2 differ, and both are its failure "
         "probability"},
        {"n.gml",
         "graph [ node [ id 1 ] node [ id 2 ] node [ id 3 ] edge [ source 1 target 2 p 0.5 q 1 ] "
         "edge [ source 2 target 3 q 1 ] edge [ source 3 target 1 q 1 ] ]",
         "n.gml: edge 1-2: the p 0.5 and the q 1 differ, and both are its failure probability"},
        {"n.graphml",
         GraphmlEdges(q + "<key id='d1' for='edge' attr.name='p'><default>0.3</default></key>",
                      "<edge source='a' target='b'><data key='d0'>0.1</data></edge>"),
         "n.graphml: edge a-b: the p 0.3 and the q 0.1 differ, and both are its failure "
         "probability"},
        // Two keys of one name for one kind of element: which would count is unsaid.
        {"n.graphml", GraphmlEdges(q + q, "<edge source='a' target='b'/>"),
         "n.graphml: key d0 is declared twice"},
        {"n.graphml",
         GraphmlEdges(q + "<key id='d1' for='edge' attr.name='q'/>",
                      "<edge source='a' target='b'/>"),
         "n.graphml: keys d0 and d1 both declare the edge attribute q"},
        {"n.graphml",
         GraphmlEdges("<key id='x0' for='node' attr.name='x'/><key id='x1' attr.name='x'/>",
                      "<edge source='a' target='b'/>"),
         "n.graphml: keys x0 and x1 both declare the node attribute x"},
        {"n.graphml",
         GraphmlEdges("<key id='w' for='all' attr.name='weight'/>" + q +
                          "<key id='w2' for='edge' attr.name='weight'/>",
                      "<edge source='a' target='b'/>"),
         "n.graphml: keys w and w2 both declare the edge attribute weight"},
        {"n.graphml", GraphmlEdges("", "<node id='b'/><edge source='a' target='b'/>"),
         "n.graphml: node b is declared twice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.text, c.file), c.message) << c.text;
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

TEST(NetworkFormats, MalformedFilesAreRefusedWithTheParsersWords) {
    const struct {
        std::string file;
        std::string text;
        std::string start;
    } cases[] = {
        {"n.graphml", "<graphml><graph>", "n.graphml: not XML: "},
        {"n.graphml", "<other/>", "n.graphml: no <graphml> element"},
        {"n.graphml", "<graphml><graph><edge source='a'/></graph></graphml>",
         "n.graphml: a <edge> without target"},
        {"n.dot", "graph { a -- }", "n.dot: not DOT: "},
        {"n.dot", "graph { a -> b }", "n.dot: not DOT: "},
        {"n.gml", "graph [ node [ id 1 ", "n.gml: not GML: "},
        {"n.gml", "", "n.gml: not GML: empty"},
        {"n.graphml", "<graphml>" + Repeated("<graph>", 1000),
         "n.graphml: elements nested 1001 deep"},
        {"n.gml", "graph " + std::string(500, '['), "n.gml: lists nested 500 deep"},
        // A '>' or "/>" inside a quoted attribute value ends no tag.
        {"n.graphml", "<graphml>" + Repeated("<graph id='/>'>", 5000),
         "n.graphml: elements nested 5001 deep"},
        {"n.graphml", "<graphml>" + Repeated("<graph id=\"a>b\">", 5000),
         "n.graphml: elements nested 5001 deep"},
        // Refused before either parser recurses into them.
        {"n.dot", "graph { " + Repeated("subgraph { ", 5000) + "a -- b" + Repeated("} ", 5001),
         "n.dot: subgraphs nested 5001 deep, more than the 100 taken"},
        {"n.dot", "graph { a -- b; b -- c; " + Repeated("{ ", 20000),
         "n.dot: subgraphs nested 20001 deep"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.text, c.file);
        EXPECT_TRUE(message.starts_with(c.start)) << c.text.substr(0, 200) << "\n" << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Both DOT paths refuse alike, and braces in strings and comments are no subgraphs.
    const std::string deep = "graph { " + Repeated("{ ", 5000) + "a -- b }";
    EXPECT_EQ(NetworkOutcome(ReadDot, deep, "n.dot"),
              NetworkOutcome(ReadDotByBoost, deep, "n.dot"));
    const Network braces = ReadDot("graph { a [label=\"" + std::string(500, '{') + "\"]; /* " +
                                       std::string(500, '{') + " */ a -- b -- c -- a }",
                                   "n.dot");
    EXPECT_EQ(braces.edges.size(), 3u);
}

// What one file says and another leaves out: a weight left out is 1, as in an edge list, and a
// vertex attribute and an edge attribute of one name are two attributes.
TEST(NetworkFormats, MissingWeightIsOneInEveryFormat) {
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"n.txt", "a b 2\nb c\nc a\n"},
        {"n.graphml", GraphmlEdges("<key id='w' for='edge' attr.name='weight'/>"
                                   "<key id='vq' for='node' attr.name='q'/><key id='q' for='edge' "
                                   "attr.name='q'><default>0.5</default></key>",
                                   "<edge source='a' target='b'><data key='w'>2</data></edge>"
                                   "<edge source='b' target='c'/><edge source='c' target='a'/>")},
        {"n.dot", "graph { a -- b [weight=2, q=0.5]; b -- c [q=0.5, p=0.5]; c -- a [p=0.5] }"},
        {"n.gml",
         "graph [ node [ id 1 label \"a\" ] node [ id 2 label \"b\" ] node [ id 3 label \"c\" ] "
         "edge [ source 1 target 2 weight 2 q 0.5 ] edge [ source 2 target 3 q 0.5 ] "
         "edge [ source 3 target 1 q 0.5 p 0.5 ] ]"},
    };
    for (const auto& c : cases) {
        const Network network = ReadNetworkAs(c.text, c.file, NetworkFormat::kAuto, '.');
        std::vector<double> weights;
        for (const NetworkEdge& edge : network.edges) {
            weights.push_back(edge.weight);
            if (c.file != "n.txt") {
                EXPECT_EQ(edge.q, 0.5) << c.text;
            }
        }
        EXPECT_EQ(weights, (std::vector<double>{2, 1, 1})) << c.text;
        EXPECT_EQ(network.edges[1].weightText, "1") << c.text;
    }
    // A q or a rate that some edges lack is still refused: it has no default.
    EXPECT_EQ(Refusal("graph { a -- b [rate=1, weight=2]; b -- c [rate=1]; c -- a }", "n.dot"),
              "n.dot: edge c-a has no rate, which other edges have");
}

// A node attribute terminal marks the vertices that must stay connected, true or 1, in each
// format's own way of writing a truth value; the terminals are named as the vertices are.
TEST(NetworkFormats, TerminalAttributeInEveryFormat) {
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"n.graphml",
         "<?xml version='1.0'?><graphml><key id='t' for='node' attr.name='terminal' "
         "attr.type='boolean'><default>false</default></key><graph edgedefault='undirected'>"
         "<node id='a'><data key='t'>true</data></node><node id='b'/>"
         "<node id='c'><data key='t'>True</data></node><edge source='a' target='b'/>"
         "<edge source='b' target='c'/><edge source='c' target='a'/></graph></graphml>"},
        {"n.dot",
         "graph { a [terminal=true]; b [terminal=0]; c [terminal=\"1\"]; "
         "a -- b; b -- c; c -- a }"},
        {"n.gml",
         "graph [ node [ id 1 label \"a\" terminal 1 ] node [ id 2 label \"b\" terminal 0 ] "
         "node [ id 3 label \"c\" terminal 1 ] edge [ source 1 target 2 ] "
         "edge [ source 2 target 3 ] edge [ source 3 target 1 ] ]"},
    };
    for (const auto& c : cases) {
        const Network network = ReadNetworkAs(c.text, c.file, NetworkFormat::kAuto, '.');
        std::vector<std::string> names;
        for (const std::size_t t : network.terminals)
            names.push_back(network.vertices[t]);
        EXPECT_EQ(names, (std::vector<std::string>{"a", "c"})) << c.text;
    }
    EXPECT_EQ(Refusal("graph { a [terminal=yes]; a -- b; b -- c; c -- a }", "n.dot"),
              "n.dot: node a: the terminal yes is no truth value (true, false, 1, 0)");
    EXPECT_EQ(Refusal("graph [ node [ id 1 label \"a\" terminal 2 ] node [ id 2 ] node [ id 3 ] "
                      "edge [ source 1 target 2 ] edge [ source 2 target 3 ] "
                      "edge [ source 3 target 1 ] ]",
                      "n.gml"),
              "n.gml: node a: the terminal 2 is no truth value (true, false, 1, 0)");
}

// A vertex's own q (or p) and rate, in each format; a vertex with neither is perfect.
TEST(NetworkFormats, VertexFailuresInEveryFormat) {
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {"n.graphml",
         "<?xml version='1.0'?><graphml><key id='q' for='node' attr.name='q' "
         "attr.type='double'/><key id='r' for='node' attr.name='rate' attr.type='double'/>"
         "<graph edgedefault='undirected'><node id='a'><data key='q'>0.25</data></node>"
         "<node id='b'><data key='r'>0.5</data></node><node id='c'/>"
         "<edge source='a' target='b'/><edge source='b' target='c'/>"
         "<edge source='c' target='a'/></graph></graphml>"},
        {"n.dot", "graph { a [p=0.25]; b [rate=0.5]; a -- b; b -- c; c -- a }"},
        {"n.gml",
         "graph [ node [ id 1 label \"a\" q 0.25 ] node [ id 2 label \"b\" rate 0.5 ] "
         "node [ id 3 label \"c\" ] edge [ source 1 target 2 ] "
         "edge [ source 2 target 3 ] edge [ source 3 target 1 ] ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Network network = ReadNetworkAs(c.text, c.file, NetworkFormat::kAuto, '.');
        ASSERT_EQ(network.vertices, (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_TRUE(HasVertexFailures(network));
        EXPECT_FALSE(HasOwnFailures(network));
        // --node-q fills in the vertices without their own, terminals excepted.
        EXPECT_EQ(VertexFailureProbabilities(network, 0.125, 2.0, {}),
                  (std::vector<double>{0.25, -std::expm1(-1.0), 0.125}));
        EXPECT_EQ(VertexFailureProbabilities(network, 0.125, 2.0, std::vector<std::size_t>{2}),
                  (std::vector<double>{0.25, -std::expm1(-1.0), 0}));
        try {
            VertexFailureProbabilities(network, std::nullopt, std::nullopt, {});
            ADD_FAILURE() << "a rate without a time taken";
        } catch (const NetworkError& e) {
            EXPECT_EQ(std::string(e.what()),
                      c.file + ": node b has a failure rate, which needs a time");
            EXPECT_EQ(e.Fault().problem, NetworkProblem::kNoTime);
            EXPECT_EQ(e.Fault().element, "node b");
            EXPECT_EQ(e.Fault().attribute, "rate");
        }
    }
    const Network perfect =
        ReadNetworkAs("graph { a -- b; b -- c; c -- a }", "n.dot", NetworkFormat::kAuto, '.');
    EXPECT_FALSE(HasVertexFailures(perfect));
    EXPECT_EQ(VertexFailureProbabilities(perfect, std::nullopt, std::nullopt, {}),
              (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Refusal("graph { a [q=1.5]; a -- b; b -- c; c -- a }", "n.dot"),
              "n.dot: node a: the q 1.5 is not a probability from 0 to 1");
    EXPECT_EQ(Refusal("graph { b [rate=-1]; a -- b; b -- c; c -- a }", "n.dot"),
              "n.dot: node b: the rate -1 is negative");
    EXPECT_EQ(Refusal("graph { a [p=0.1, q=0.2]; a -- b; b -- c; c -- a }", "n.dot"),
              "n.dot: node a: the p 0.1 and the q 0.2 differ, and both are its failure "
              "probability");
    EXPECT_NO_THROW(ReadNetworkAs("graph { a [p=0.1, q=0.1]; a -- b; b -- c; c -- a }", "n.dot",
                                  NetworkFormat::kAuto, '.'));
}

// Editors on some systems begin UTF-8 text with a byte-order mark: it is no part of a name.
TEST(NetworkFormats, ByteOrderMarkIsSkippedInEveryFormat) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string cases[][2] = {
        {"n.txt", "a b\nb c\nc a\n"},
        {"n.graphml", GraphmlEdges("",
                                   "<edge source='a' target='b'/><edge source='b' "
                                   "target='c'/><edge source='c' target='a'/>")},
        {"n.dot", "graph { a -- b -- c -- a }"},
        {"n.dot", "graph { a -- b -- c -- a; subgraph { d } -- a }"},
        {"n.gml",
         "graph [ node [ id 1 label \"a\" ] node [ id 2 label \"b\" ] node [ id 3 label \"c\" ] "
         "edge [ source 1 target 2 ] edge [ source 2 target 3 ] edge [ source 3 target 1 ] ]"},
        {"n.gml",
         "graph [ node [ id 1 label \"a\" graphics [ x 1 ] ] node [ id 2 label \"b\" ] node [ id 3 "
         "label \"c\" ] edge [ source 1 target 2 ] edge [ source 2 target 3 ] edge [ source 3 "
         "target 1 ] ]"},
    };
    const auto read = [](const std::string& text, const std::string& file) {
        return ReadNetworkAs(text, file, NetworkFormat::kAuto, '.');
    };
    for (const auto& [file, text] : cases) {
        const std::string outcome = NetworkOutcome(read, text, file);
        EXPECT_EQ(outcome.find("refused"), std::string::npos) << outcome;
        EXPECT_EQ(NetworkOutcome(read, bom + text, file), outcome) << file << ": " << text;
    }
    // The triangle stays a triangle: two of its edges make its one minimum cut.
    const Network triangle =
        ReadNetworkAs(bom + "a b\nb c\nc a\n", "n.txt", NetworkFormat::kAuto, '.');
    EXPECT_EQ(triangle.vertices, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(DualOf(triangle).order, 2u);
}

template <typename Reader>
std::string DotOutcome(Reader read, const std::string& text) {
    return NetworkOutcome(read, text, "n.dot");
}

// Plain DOT is read by a pass of our own; it must read every text as Boost's parser does, and
// leave to it whatever it cannot read, so that refusals keep Boost's words.
TEST(NetworkFormats, PlainDotReadsAsBoostsParserDoes) {
    const std::string cases[] = {
        "graph { a -- b -- c -- a }",
        std::string("graph grid {\n  v1 -- v2 [q=0.01];\n  v2 -- v3 [q=\"0.02\", weight=2,];\r\n") +
            "  v3 -- v1 [q=0.5]\n}\n",
        "digraph G { b -> a -> c; c -> b [weight=3] }",
        // Nodes by name, their later attributes over earlier ones; labels, shared labels, pos.
        std::string("graph { z [label=\"Z\"]; a [pos=\"1,2!\"]; a [pos=\"3,4\"] a -- z -- m; ") +
            "m -- a; m [label=Z] }",
        // Numerals and quoted names, a graph named by a number.
        "graph 7 { 1 -- -2.5 -- \".5\" -- 1. -- 1 }",
        "graph { a -- b [q=0.1, q=0.2]; b -- c [q=0.3] c -- a [q=0.4] }",
        "graph { a -- b -- c -- a; d }",
        "graph { a -- b [q=2]; b -- c; c -- a }",
        // Left to Boost's parser: it reads or refuses these.
        "graph { a [label=\"\\N\"]; a -- b; b -- c; c -- a; d }",
        "graph { a -- b [q=0.1; weight=2]; b -- c; c -- a }",
        "graph { a -- b [q=0.1 weight=2]; b -- c; c -- a }",
        "graph { a -- b [q]; b -- c [q]; c -- a [q] }",
        "graph { a -- b [q=0.1][weight=2]; b -- c; c -- a }",
        "graph { a -> b }",
        "digraph { a -- b }",
        "graph { a -- b; b -- c; c -- a } // done",
        "strict graph { a -- b -- c -- a; a -- b }",
        "graph { node [label=x]; a -- b -- c -- a }",
        "graph { Node -- b -- c -- Node }",
        "graph { a:p -- b -- c -- a }",
        "graph { \"a\\\"b\" -- b -- c -- \"a\\\"b\" }",
        "graph { \"a\" + \"b\" -- c -- d -- ab }",
        "graph { 1a -- b -- c -- 1a }",
        "graph { a -- b -- c -- a",
        "graph { a -- b -- c -- a } }",
        "graph { rankdir=LR; a -- b -- c -- a }",
        "",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(DotOutcome(ReadDot, text), DotOutcome(ReadDotByBoost, text)) << text;
}

// Plain GML likewise, held to igraph's reader.
TEST(NetworkFormats, PlainGmlReadsAsIgraphDoes) {
    const std::string nodes = "node [ id 1 ] node [ id 2 ] node [ id 3 ] ";
    const std::string ring =
        "edge [ source 1 target 2 ] edge [ source 2 target 3 ] "
        "edge [ source 3 target 1 ] ";
    const auto ringWithId = [](const std::string& id) {
        return "graph [ node [ id " + id + " ] node [ id 2 ] node [ id 3 ] edge [ source " + id +
               " target 2 ] edge [ source 2 target 3 ] edge [ source 3 target " + id + " ] ]";
    };
    const std::string cases[] = {
        "graph [ " + nodes + ring + "]",
        // An arc keeps its direction; an undirected edge runs from the node listed first.
        std::string("graph [ directed 1 node [ id 9 ] node [ id 4 ] node [ id 0 ] edge [ source 4 "
                    "target 9 ] ") +
            "edge [ source 0 target 4 ] edge [ source 9 target 0 ] ]",
        std::string(
            "graph [ node [ id 9 ] node [ id 4 ] node [ id 0 ] edge [ source 4 target 9 q 0.1 ] ") +
            "edge [ source 0 target 4 q 0.2 ] edge [ source 9 target 0 q 0.3 ] ]",
        // Numbers as igraph reads them: -0 as 0, exponents, leading zeros; shared, empty and
        // numeric labels; a self-loop.
        "graph [ node [ id 1 label \"a\" x -0 y 1.5e3 ] node [ id 2 label \"a\" x 007 y 1E-2 ] "
        "node [ id 3 label \"c\" x 0.1 y 0.30000000000000004 ] node [ id 4 label \"\" ] " +
            ring +
            "edge [ source 3 target 4 ] edge [ source 4 target 1 ] edge [ source 4 target 4 ] ]",
        "graph [ node [ id 1 label 10 ] node [ id 2 label 10 ] node [ id 3 label 2.5 ] " + ring +
            "]",
        "graph [ " + nodes +
            "edge [ source 1 target 2 weight 1 p 0.5 ] edge [ source 2 target 3 weight 2.0 q 1 ] "
            "edge [ source 3 target 1 weight 1e308 q 0 rate 2 ] ]",
        // What igraph and networkx write around the lists, and comments.
        "Creator \"igraph\"\nVersion 1\ngraph\n[\n  directed 0\n  name \"g\"\n  " + nodes + ring +
            "\n]\n",
        "# saved\ngraph [\r\n  node_default [ ]\n  edge_default [\n  ]\n  multigraph 1\n# nodes\n" +
            nodes + ring + "]\n#end\n",
        // Left to igraph: it reads or refuses these.
        "graph [ node [ id 1 label \"a\" ] node [ id 2 label 1 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 label \"a&amp;b\" ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 graphics [ x 1 y 2 ] ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 x inf ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 x 1e-312 ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 x 0e-312 ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        std::string(
            "graph [ node [ id -1 ] node [ id 2 ] node [ id 3 ] edge [ source -1 target 2 ] ") +
            "edge [ source 2 target 3 ] edge [ source 3 target -1 ] ]",
        "graph [ node [ id 1.5 ] node [ id 2 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 ] node [ id 1 ] node [ id 3 ] " + ring + "]",
        "graph [ node [ id 1 ] node [ label \"b\" ] node [ id 3 ] " + ring + "]",
        "graph [ " + nodes + "edge [ source 1 target 5 ] ]",
        "graph [ " + nodes + "edge [ source 1 ] ]",
        "graph [ directed 2 " + nodes + ring + "]",
        "graph [ directed 1 directed 0 " + nodes + ring + "]",
        "graph [ " + nodes + ring + "] graph [ " + nodes + "]",
        "graph [ " + nodes + ring + " # late\n]",
        "graph [ " + nodes + ring,
        "graph [ " + nodes + ring + "] ]",
        "graph [ node [ id 1x ] ]",
        // Past an int, igraph reads an id as a real and refuses it.
        ringWithId("2147483647"),
        ringWithId("2147483648"),
        // A comment's brackets and quotes are not counted towards the nesting allowed.
        "# " + std::string(120, '[') + " \"\n" + "graph [ " + nodes + ring + "]",
        "",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(NetworkOutcome(ReadGml, text, "n.gml"),
                  NetworkOutcome(ReadGmlByIgraph, text, "n.gml"))
            << text;
}

// Boost's XML parser knows XML's five entities and nothing else: a document type that would
// pull in a file, or expand a little text into gigabytes, reads as plain text or is refused.
TEST(NetworkFormats, GraphmlEntitiesAreNeverExpanded) {
    const std::string doctype =
        "<?xml version='1.0'?><!DOCTYPE graphml [<!ENTITY file SYSTEM '/etc/passwd'>"
        "<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>";
    const std::string body =
        "<graphml><key id='l' for='node' attr.name='label'/><graph>"
        "<node id='n1'><data key='l'>&file;</data></node><node id='n2'><data key='l'>&b;</data>"
        "</node><node id='n3'/><edge source='n1' target='n2'/><edge source='n2' target='n3'/>"
        "<edge source='n3' target='n1'/></graph></graphml>";
    try {
        const Network network = ReadGraphml(doctype + body, "n.graphml");
        for (const std::string& name : network.vertices) {
            EXPECT_EQ(name.find("root"), std::string::npos) << name;
            EXPECT_LT(name.size(), 20u) << name;
        }
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.Fault().problem, NetworkProblem::kMalformed) << e.what();
    }
}

TEST(NetworkFormats, BridgesAreAllNamedAndUnequalWeightsKeptUntilTheDual) {
    // A triangle with a pendant path: two bridges; a ring of unequal weights.
    const Network pendant = ReadNetwork("a b\nb c\nc a\nc d\nd e\n", "n", '.');
    try {
        DualOf(pendant);
        ADD_FAILURE() << "bridges taken";
    } catch (const NetworkError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "n:4 and 5: c-d and d-e are bridges: the failure of any one alone disconnects "
                  "the network, which the estimate by cuts of 2 to 5 edges does not cover");
        EXPECT_EQ(e.Fault().lines, (std::vector<std::size_t>{4, 5}));
        EXPECT_EQ(e.Fault().edges, (std::vector<std::string>{"c-d", "d-e"}));
    }
    const Network ring = ReadNetwork("a b 1\nb c 2\nc a 3\n", "n", '.');
    EXPECT_EQ(ring.edges.size(), 3u);
    const Network dot =
        ReadDot("graph { a -- b [weight=1]; b -- c [weight=2]; c -- a [weight=1] }", "n.dot");
    try {
        DualOf(dot);
        ADD_FAILURE() << "unequal weights across two faces taken";
    } catch (const NetworkError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "n.dot: a-b (weight 1) and b-c (weight 2) separate the same two faces, whose "
                  "dual edges take one weight");
    }
}

// Every input is read only up to its limit: a regular file larger than it is refused unread, a
// stream as soon as it passes it.
TEST(InputFile, ReadStopsAtTheLimit) {
    const std::string path = ::testing::TempDir() + "input_file_test.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(1000, 'x');
    }
    EXPECT_EQ(ReadInputText(path, "n.txt", 1000).size(), 1000u);
    const auto refusal = [](const std::string& from, std::size_t limit) {
        try {
            ReadInputText(from, "n.txt", limit);
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.Fault().problem, NetworkProblem::kTooLarge) << e.what();
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal(path, 999), "n.txt: 1000 bytes, beyond the input limit of 999 bytes");
    EXPECT_EQ(refusal("/dev/zero", std::size_t{1} << 20),
              "n.txt: more than 1048576 bytes, beyond the input limit of 1 MiB");
    try {
        ReadInputText(path + ".none", "n.txt", 10);
        ADD_FAILURE() << "a missing file read";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.Fault().problem, NetworkProblem::kUnreadable);
    }
    std::remove(path.c_str());
    EXPECT_EQ(SizeText(kDefaultMaxInput), "2 GiB");
}

// The read buffer follows a regular file's size: files past it, and past the largest buffer,
// come whole, and a regular file that says it is empty (as /proc's do) is read to its end.
TEST(InputFile, ReadsWholeFilesOfEverySize) {
    const std::string path = ::testing::TempDir() + "input_file_sizes.txt";
    for (const std::size_t size : {std::size_t{0}, std::size_t{70'000}, std::size_t{5} << 19}) {
        std::string text(size, 'x');
        for (std::size_t i = 0; i < size; i += 997)
            text[i] = static_cast<char>('a' + i % 26);
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        EXPECT_EQ(ReadInputText(path, "n.txt", kDefaultMaxInput), text) << size << " bytes";
    }
    std::remove(path.c_str());
    const std::string status = ReadInputText("/proc/self/status", "status", kDefaultMaxInput);
    EXPECT_NE(status.find("VmRSS"), std::string::npos);
}

std::string Grid(int side) {
    std::string text;
    auto name = [](int r, int c) { return std::to_string(r) + "_" + std::to_string(c); };
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side) text += name(r, c) + ' ' + name(r, c + 1) + '\n';
            if (r + 1 < side) text += name(r, c) + ' ' + name(r + 1, c) + '\n';
        }
    }
    return text;
}

TEST(NetworkFormats, DualOfAnySizeIsWrittenAsTheGridsWouldHoldIt) {
    const Network network = ReadNetwork(Grid(12), "n", '.');
    const DualGraph dual = DualOf(network, kAnyFaces);
    EXPECT_EQ(dual.order, 122u);
    std::ostringstream written;
    WriteDualMatrix(written, dual, false, ',');
    written << '\n';
    WriteDualMatrix(written, dual, true, ',');
    const DualTexts texts = DualMatrixTexts(dual, ',');
    std::string expected;
    for (const TextRows* rows : {&texts.adjacency, &texts.weights}) {
        if (!expected.empty()) expected += '\n';
        for (const auto& row : *rows) {
            for (std::size_t j = 0; j < row.size(); ++j) {
                if (j > 0) expected += '\t';
                expected += row[j];
            }
            expected += '\n';
        }
    }
    EXPECT_EQ(written.str(), expected);
}

// The probability that the network falls apart, by trying every set of failed edges.
double Disconnection(const Network& network, const std::vector<double>& q) {
    const std::size_t m = network.edges.size();
    double total = 0;
    for (std::uint32_t failed = 0; failed < (1u << m); ++failed) {
        double probability = 1;
        std::vector<std::size_t> parent(network.vertices.size());
        for (std::size_t v = 0; v < parent.size(); ++v)
            parent[v] = v;
        const auto find = [&parent](std::size_t v) {
            while (parent[v] != v)
                v = parent[v];
            return v;
        };
        std::size_t parts = parent.size();
        for (std::size_t e = 0; e < m; ++e) {
            const bool fails = (failed >> e) & 1u;
            probability *= fails ? q[e] : 1 - q[e];
            if (fails) continue;
            const std::size_t a = find(network.edges[e].from);
            const std::size_t b = find(network.edges[e].to);
            if (a != b) {
                parent[a] = b;
                --parts;
            }
        }
        if (parts > 1) total += probability;
    }
    return total;
}

// Two triangles of unequal links joined by a path of two bridges: the series formula over the
// blocks and bridges ShapeOf finds agrees with enumeration, with q, rates and weights mixed.
TEST(NetworkFailures, BridgesAndBlocksGiveQInSeries) {
    const Network network = ReadNetwork(
        "u v q rate weight\n"
        "a b 0.1 0 1\nb c 0.2 0 1\nc a 0.05 0 1\n"
        "c d 0.01 0 1\nd e 0.02 0 1\n"
        "e f 0.3 0 1\nf g 0.15 0 1\ng e 0.25 0 1\n",
        "n", '.');
    const std::vector<double> q = FailureProbabilities(network, 0.5);
    EXPECT_EQ(q[4], 0.02);
    const NetworkShape shape = ShapeOf(network);
    EXPECT_EQ(shape.bridges, (std::vector<std::size_t>{3, 4}));
    ASSERT_EQ(shape.blocks, 2u);
    EXPECT_EQ(shape.block[0], shape.block[2]);
    EXPECT_NE(shape.block[0], shape.block[5]);
    EXPECT_EQ(shape.block[3], NetworkShape::kNoBlock);

    double survives = 1;
    for (const std::size_t b : shape.bridges)
        survives *= 1 - q[b];
    for (std::size_t block = 0; block < shape.blocks; ++block) {
        Network part = network;
        part.edges.clear();
        std::vector<double> partQ;
        for (std::size_t e = 0; e < network.edges.size(); ++e) {
            if (shape.block[e] != block) continue;
            part.edges.push_back(network.edges[e]);
            partQ.push_back(q[e]);
        }
        // The block's own vertices only: the others would count as cut off.
        std::vector<std::size_t> used;
        for (NetworkEdge& edge : part.edges) {
            for (std::size_t* end : {&edge.from, &edge.to}) {
                auto found = std::find(used.begin(), used.end(), *end);
                if (found == used.end()) found = used.insert(used.end(), *end);
                *end = static_cast<std::size_t>(found - used.begin());
            }
        }
        part.vertices.resize(used.size());
        survives *= 1 - Disconnection(part, partQ);
    }
    EXPECT_NEAR(1 - survives, Disconnection(network, q), 1e-15);
}

TEST(NetworkFailures, EachEdgeFailsByItsOwnQRateOrWeight) {
    const Network mixed = ReadNetwork("u v rate\na b 2\nb c 0\nc a 1e-3\n", "n", '.');
    const std::vector<double> q = FailureProbabilities(mixed, 0.1, 0.5);
    EXPECT_DOUBLE_EQ(q[0], 1 - std::exp(-1.0));
    EXPECT_EQ(q[1], 0.0);
    EXPECT_DOUBLE_EQ(q[2], -std::expm1(-5e-4));
    try {
        FailureProbabilities(mixed, 0.1);
        ADD_FAILURE() << "rates without a time";
    } catch (const NetworkError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "n: a-b and 2 more edges have a failure rate, which needs a time");
        EXPECT_EQ(e.Fault().problem, NetworkProblem::kNoTime);
        EXPECT_EQ(e.Fault().lines, (std::vector<std::size_t>{2, 3, 4}));
    }
    const Network heavy = ReadNetwork("a b 3\nb c\nc a\n", "n", '.');
    EXPECT_EQ(FailureProbabilities(heavy, 0.25), (std::vector<double>{0.75, 0.25, 0.25}));
    try {
        FailureProbabilities(heavy, 0.5);
        ADD_FAILURE() << "weight·p above 1";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.Fault().lines, std::vector<std::size_t>{1});
    }
}

}  // namespace
}  // namespace dualcut::planar
