// SPDX-License-Identifier: GPL-3.0-or-later

#include "network_message.h"

#include <QStringList>
#include <string>

namespace dualcut {
namespace {

using planar::NetworkFault;
using planar::NetworkProblem;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList Texts(const std::vector<std::string>& items) {
    QStringList texts;
    for (const std::string& item : items)
        texts << Q(item);
    return texts;
}

QStringList Numbers(const std::vector<std::size_t>& items) {
    QStringList texts;
    for (const std::size_t item : items)
        texts << QString::number(item);
    return texts;
}

QString Listed(const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" и ") +
           items.last();
}

// The reader numbers lines only in edge lists; elsewhere the English line names the file
// alone, and so does this.
QString Where(const planar::NetworkError& error) {
    const NetworkFault& fault = error.Fault();
    QString file = Q(fault.file);
    if (fault.lines.empty()) return file;
    const std::string numbered = fault.file + ':' + std::to_string(fault.lines.front());
    if (std::string(error.what()).rfind(numbered, 0) != 0) return file;
    return file +
           (fault.lines.size() == 1 ? QStringLiteral(", строка ") : QStringLiteral(", строки ")) +
           Listed(Numbers(fault.lines));
}

QString Value(const NetworkFault& fault) {
    return fault.values.empty() ? QString() : Q(fault.values.front());
}

}  // namespace

QString NetworkMessage(const planar::NetworkError& error) {
    const NetworkFault& fault = error.Fault();
    const QString where = Where(error);
    const QString file = Q(fault.file);
    const QStringList edges = Texts(fault.edges);
    const QString attribute = Q(fault.attribute);
    switch (fault.problem) {
        case NetworkProblem::kUnreadable:
            return QStringLiteral("Не удалось прочитать файл %1").arg(file);
        case NetworkProblem::kTooManyFields:
            return QStringLiteral("%1: в строке больше полей, чем «вершина вершина [вес]»")
                .arg(where);
        case NetworkProblem::kOneName:
            return QStringLiteral("%1: в строке одно имя вершины, а у ребра их два").arg(where);
        case NetworkProblem::kNotANumber:
            return QStringLiteral("%1: %2 «%3» — не число").arg(where, attribute, Value(fault));
        case NetworkProblem::kOutOfRange:
            return QStringLiteral("%1: %2 «%3» — недопустимое значение")
                .arg(where, attribute, Value(fault));
        case NetworkProblem::kMissingValue:
            return QStringLiteral("%1: не задан %2").arg(where, attribute);
        case NetworkProblem::kNoEdges:
            return QStringLiteral("%1: в файле нет ни одного ребра").arg(file);
        case NetworkProblem::kNotConnected:
            return QStringLiteral("%1: сеть несвязна: %2 компонент(ы) по %3 вершин(ы)")
                .arg(file)
                .arg(fault.counts.size())
                .arg(Listed(Numbers(fault.counts)));
        case NetworkProblem::kNotPlanar:
            return QStringLiteral("%1: сеть не планарна: рёбра %2 образуют подразбиение %3")
                .arg(file, edges.join(QStringLiteral(", ")), Value(fault));
        case NetworkProblem::kBridge:
            return (edges.size() == 1
                        ? QStringLiteral("%1: ребро %2 — мост: его отказ один разъединяет сеть")
                        : QStringLiteral("%1: рёбра %2 — мосты: отказ любого из них один "
                                         "разъединяет сеть"))
                       .arg(where, Listed(edges)) +
                   QStringLiteral(", а оценка по разрезам из 2–5 рёбер этого не учитывает");
        case NetworkProblem::kTooManyFaces:
            return QStringLiteral(
                       "%1: граней %2, а у двойственного графа может быть не больше "
                       "%3 вершин")
                .arg(file)
                .arg(fault.counts.size() > 0 ? fault.counts[0] : 0)
                .arg(fault.counts.size() > 1 ? fault.counts[1] : 0);
        case NetworkProblem::kConflictingWeights:
            if (edges.size() == 2 && fault.values.size() == 2) {
                return QStringLiteral(
                           "%1: рёбра %2 (вес %3) и %4 (вес %5) разделяют одни и те "
                           "же две грани, а двойственные рёбра между ними имеют один "
                           "вес")
                    .arg(where, edges[0], Q(fault.values[0]), edges[1], Q(fault.values[1]));
            }
            break;
        case NetworkProblem::kNoTime:
            return QStringLiteral(
                       "%1: у ребра %2 задана интенсивность отказов, но не задано "
                       "время")
                .arg(file, Listed(edges));
        case NetworkProblem::kTooLarge:
            return QStringLiteral("%1: файл слишком велик или слишком глубоко вложен").arg(file);
        case NetworkProblem::kMalformed:
            return QStringLiteral("%1: файл не читается в своём формате (%2)")
                .arg(file, Value(fault));
        case NetworkProblem::kOther:
            break;
    }
    return QStringLiteral("Сеть не открыта: %1").arg(Q(error.what()));
}

}  // namespace dualcut
