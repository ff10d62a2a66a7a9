/*
 * Makes a machine list of any length from a random generator with a fixed seed, so the same count
 * gives the same data on each run. One loop writes each machine's row, notes its clone relation
 * and files its id under each category value in a local map. After the loop the rows are finished,
 * complete_sets runs, and the sets and the collected map go into internal_index.
 */
#include "bench/synthetic_data.h"

#include <QRandomGenerator>

namespace vexa::bench {

AllData make_synthetic_mame(int machines)
{
    // Every draw moves the generator on, so adding, removing or reordering one changes all later
    // values and makes new measurements differ from old ones.
    QRandomGenerator rng(251);
    AllData data;
    data.mame_version = QStringLiteral("0.251 (synthetic)");
    // add_row below passes its nine values in this order, so the two lists must change together.
    // The translation column simply gets the description again.
    data.columns = {QStringLiteral("status"),      QStringLiteral("description"), QStringLiteral("year"),
                    QStringLiteral("sourcefile"),  QStringLiteral("manufacturer"), QStringLiteral("cloneof"),
                    QStringLiteral("savestate"),   QStringLiteral("romof"),       QStringLiteral("translation")};
    const QStringList statuses = {QStringLiteral("good"), QStringLiteral("imperfect"), QStringLiteral("preliminary")};
    const QStringList savestates = {QStringLiteral("supported"), QStringLiteral("unsupported")};
    QStringList makers;
    for (int i = 0; i < 1500; ++i)
        makers.append(QStringLiteral("Maker %1 Co., Ltd.").arg(i));
    QStringList sources;
    for (int i = 0; i < 4000; ++i)
        sources.append(QStringLiteral("vendor%1/driver%2.cpp").arg(i % 90).arg(i));
    QStringList cpus;
    for (int i = 0; i < 600; ++i)
        cpus.append(QStringLiteral("CPU-%1").arg(i));

    QMap<QString, QMap<QString, QStringList>> children;
    QStringList ids;
    MachineDict &rows = data.machine_dict;
    rows.reset(static_cast<int>(data.columns.size()));
    QString parent;
    for (int i = 0; i < machines; ++i) {
        // The number in base 36, padded to five digits, makes the id unique; the letter only
        // follows i. For i = 37 this gives "m00011l".
        const QString id = QStringLiteral("m%1%2").arg(i, 5, 36, QLatin1Char('0')).arg(QChar(u'a' + (i % 26)));
        ids.append(id);
        // Every third machine starts a new family and the next two are its clones: machines 0, 3,
        // 6 and 9 of ten are parents, the other six clones.
        const bool clone = i % 3 != 0 && !parent.isEmpty();
        if (!clone)
            parent = id;
        const QString description = QStringLiteral("Game title number %1 (set %2, rev %3)").arg(i).arg(i % 7).arg(rng.bounded(50));
        // bounded() leaves out its upper limit, so the years run from 1971 to 2022.
        const QString year = QString::number(1971 + rng.bounded(52));
        const QString status = statuses.at(rng.bounded(3));
        const QString source = sources.at(rng.bounded(sources.size()));
        const QString maker = makers.at(rng.bounded(makers.size()));
        const QString savestate = savestates.at(rng.bounded(2));
        rows.add_row(id, {status, description, year, source, maker, clone ? parent : QString(), savestate,
                          clone ? parent : QString(), description});
        if (clone) {
            data.set_data.clone_set.insert(id);
            data.dict_data.clone_to_parent.insert(id, parent);
            data.dict_data.parent_to_clone[parent].append(id);
        }
        children[QStringLiteral("year")][year].append(id);
        children[QStringLiteral("status")][status].append(id);
        children[QStringLiteral("savestate")][savestate].append(id);
        children[QStringLiteral("sourcefile")][source].append(id);
        children[QStringLiteral("manufacturer")][maker].append(id);
        // The two draws are independent, so an id can be listed twice under one CPU.
        for (int c = 0; c < 2; ++c)
            children[QStringLiteral("chip cpu")][cpus.at(rng.bounded(cpus.size()))].append(id);
        children[QStringLiteral("chip audio")][cpus.at(rng.bounded(cpus.size()))].append(id);
        children[QStringLiteral("sound channels")][QString::number(rng.bounded(3))].append(id);
        children[QStringLiteral("input players")][QString::number(1 + rng.bounded(4))].append(id);
        // From here on each category has a single value, whose list grows to the full number of
        // machines.
        children[QStringLiteral("input control")][QStringLiteral("joy")].append(id);
        children[QStringLiteral("display number")][QStringLiteral("1")].append(id);
        children[QStringLiteral("display type")][QStringLiteral("raster")].append(id);
        children[QStringLiteral("display refresh")][QStringLiteral("60.000000")].append(id);
        children[QStringLiteral("display rotate")][QStringLiteral("0")].append(id);
        children[QStringLiteral("display resolution")][QStringLiteral("320x240 (0)")].append(id);
    }
    // Must follow the last add_row. Nothing here fills parent_set directly, so it is read only
    // after complete_sets has run.
    rows.finish();
    complete_sets(data);
    // The three sets are entries with ids and no sub-lists; the categories after them have an
    // empty id list and a map from value to ids. With no machines, only these three are inserted.
    data.internal_index.insert(QStringLiteral("all_set"), {ids, std::nullopt});
    data.internal_index.insert(QStringLiteral("clone_set"), {data.set_data.clone_set.values(), std::nullopt});
    data.internal_index.insert(QStringLiteral("parent_set"), {data.set_data.parent_set.values(), std::nullopt});
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        data.internal_index.insert(it.key(), {QStringList(), it.value()});
    return data;
}

} // namespace vexa::bench
