// The import of the bank's judicial-deposit files against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server, through the one harness (ComparacaoBench.h:
// program and bare runs alternating, each on a fresh copy): a folder holding
// a 191 file of KOLT_BENCH_DIVIDAS deposit lines (100,000 when unset) and a
// 190 file of a tenth as many processes with ten "B" lines each, imported
// as the window's "&Importar" does, beside the bare baseline: the same
// lines split, the same rows written by prepared statements over every row
// at once (execBatch) in one transaction per file, with the file row, the
// lock's row that Firebird writes per file and the run's audit line.
//   ninja -C build/bench kolt_bench_importacao_djo && build/bench/bench/kolt_bench_importacao_djo

#include "ComparacaoBench.h"
#include "FuncoesDB.h"
#include "ImportacaoDJO.h"
#include "PassosKOLT.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The folder both sides read from. main() sets it before the files are generated, and the bare
// side rebuilds its paths from it on each read.
QString bdjo_Pasta;
// How many deposit lines the 191 file gets. The 190 file derives its size from the same number, so
// main() must set it before bdjo_GerarArquivos() runs.
int bdjo_Depositos = 100000;

// A number as a fixed-width field, zeros on the left: 7 in width 4 gives "0007". A number wider
// than the field is not cut, so it would run over the next column; the caller must choose values
// that fit.
QString bdjo_Num(qint64 valor, int largura)
{
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

// A text as a fixed-width field, blanks on the right. The last argument also cuts a longer text,
// so the result is exactly the width asked for and cannot spill into the next field.
QString bdjo_Txt(const QString &texto, int largura)
{
    return texto.leftJustified(largura, QLatin1Char(' '), true);
}

// The text written over a line of blanks at a position (from 1).
void bdjo_Por(QString &linha, int inicio, const QString &texto)
{
    // Replaces as many characters as the text has, so the line keeps its length and later
    // positions stay put. That holds only while the text ends inside the line; past the end, the
    // line would grow.
    linha.replace(inicio - 1, texto.size(), texto);
}

// Writes a file with CR LF after each line, the last included, which is why bdjo_Linhas() drops
// one empty piece at the end. Latin-1 takes one byte per character, so a position in the string is
// also the position in the file.
void bdjo_Gravar(const QString &nome, const QStringList &linhas)
{
    QFile arquivo(QDir(bdjo_Pasta).filePath(nome));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// A date spread over the year by a counter: 0 gives 01.01.2024, 364 gives 30.12.2024 and 365
// starts again at 01.01.2024. It is ten characters wide, the width that the reading overload
// takes.
QString bdjo_Data(int dia)
{
    return QDate(2024, 1, 1).addDays(dia % 365).toString(QStringLiteral("dd.MM.yyyy"));
}

// Positions here count from 1. The bare readers below use the same layout, so a field moved here
// must move there too, where a direct mid() takes the position less one.
void bdjo_GerarArquivos()
{
    QStringList linhas;
    QString cabecalho(60, QLatin1Char(' '));
    bdjo_Por(cabecalho, 1, QStringLiteral("0"));
    bdjo_Por(cabecalho, 6, QStringLiteral("191"));
    bdjo_Por(cabecalho, 38, QStringLiteral("15.03.2024"));
    linhas.append(cabecalho);
    for (int i = 0; i < bdjo_Depositos; ++i) {
        // The length is the end of the last field: it starts at 340 and has 15 characters, so 340
        // + 15 - 1 = 354.
        QString l(354, QLatin1Char(' '));
        bdjo_Por(l, 1, QStringLiteral("1"));
        bdjo_Por(l, 2, bdjo_Data(i));
        bdjo_Por(l, 12, bdjo_Num(1000000000000LL + i, 13));
        bdjo_Por(l, 25, bdjo_Num(i % 12 + 1, 4));
        // Seven amounts of 17 digits at 29, 46 and so on to 131; the last ends at 147, just before
        // the process number. Amounts are in cents: i = 10 and v = 2 give 3370, read back as
        // 33.70. The 64-bit product keeps a large count from overflowing an int.
        for (int v = 0; v < 7; ++v)
            bdjo_Por(l, 29 + 17 * v, bdjo_Num(qint64(i) * 137 + v * 1000, 17));
        // Seven digits and the fixed tail of 18 fill the 25 characters exactly. The number repeats
        // after 10,000 lines, so with more deposits several lines share a process.
        bdjo_Por(l, 148, bdjo_Txt(QStringLiteral("%1-56.2023.8.26.0100").arg(i % 10000, 7, 10, QLatin1Char('0')), 25));
        bdjo_Por(l, 173, bdjo_Txt(QStringLiteral("TJSP"), 25));
        bdjo_Por(l, 198, bdjo_Txt(QStringLiteral("SAO TESTE"), 25));
        bdjo_Por(l, 223, bdjo_Txt(QStringLiteral("VARA DA FAZENDA"), 25));
        bdjo_Por(l, 248, bdjo_Num(1234, 4));
        bdjo_Por(l, 252, bdjo_Txt(QStringLiteral("REU %1").arg(i), 30));
        bdjo_Por(l, 282, bdjo_Txt(QStringLiteral("12345678909"), 14));
        bdjo_Por(l, 296, bdjo_Txt(QStringLiteral("PREFEITURA"), 30));
        bdjo_Por(l, 326, bdjo_Txt(QStringLiteral("12345678000190"), 14));
        bdjo_Por(l, 340, bdjo_Txt(QStringLiteral("GUIA%1").arg(i), 15));
        linhas.append(l);
    }
    // The closing line. The bare reader counts deposits as all lines less this one and the header.
    linhas.append(QStringLiteral("9"));
    bdjo_Gravar(QStringLiteral("DEPOSITOS.RET"), linhas);

    linhas.clear();
    cabecalho = QString(60, QLatin1Char(' '));
    bdjo_Por(cabecalho, 1, QStringLiteral("0"));
    bdjo_Por(cabecalho, 6, QStringLiteral("190"));
    bdjo_Por(cabecalho, 36, QStringLiteral("10"));
    linhas.append(cabecalho);
    // With the header, the dated fourth line and the "0" lines, six lines come before the first
    // process; bdjo_Saldos190() starts at index 6 because of it.
    linhas.append(QStringLiteral("0"));
    linhas.append(QStringLiteral("0"));
    QString quarta(40, QLatin1Char(' '));
    // The movement date of this file. The bare side does not read it but repeats it as a constant,
    // so the two must change together.
    bdjo_Por(quarta, 16, QStringLiteral("14.03.2024"));
    linhas.append(quarta);
    linhas.append(QStringLiteral("0"));
    linhas.append(QStringLiteral("0"));
    // Integer division: 100,000 deposits give 10,000 processes and, with ten "B" lines each,
    // 100,000 instalment lines.
    for (int p = 0; p < bdjo_Depositos / 10; ++p) {
        QString a(193, QLatin1Char(' '));
        bdjo_Por(a, 1, QStringLiteral("A"));
        bdjo_Por(a, 2, bdjo_Txt(QStringLiteral("%1-56.2023.8.26.0100").arg(p, 7, 10, QLatin1Char('0')), 25));
        bdjo_Por(a, 27, bdjo_Txt(QStringLiteral("TJSP"), 25));
        bdjo_Por(a, 52, bdjo_Txt(QStringLiteral("SAO TESTE"), 25));
        bdjo_Por(a, 77, bdjo_Txt(QStringLiteral("VARA DA FAZENDA"), 25));
        bdjo_Por(a, 102, bdjo_Num(1234, 4));
        bdjo_Por(a, 106, bdjo_Txt(QStringLiteral("PREFEITURA"), 30));
        bdjo_Por(a, 136, bdjo_Txt(QStringLiteral("12345678000190"), 14));
        bdjo_Por(a, 150, bdjo_Txt(QStringLiteral("RECLAMADO %1").arg(p), 30));
        bdjo_Por(a, 180, bdjo_Txt(QStringLiteral("12345678909"), 14));
        linhas.append(a);
        // The "B" lines must follow their "A" line directly: the bare reader ties each one to the
        // last "A" it saw. The ten share one account number and differ by the instalment, 1 to 10.
        for (int b = 0; b < 10; ++b) {
            QString l(152, QLatin1Char(' '));
            bdjo_Por(l, 1, QStringLiteral("B"));
            bdjo_Por(l, 2, bdjo_Num(2000000000000LL + p, 13));
            bdjo_Por(l, 15, bdjo_Num(b + 1, 4));
            bdjo_Por(l, 19, bdjo_Txt(QStringLiteral("G%1").arg(p * 10 + b), 15));
            bdjo_Por(l, 34, bdjo_Data(p + b));
            // Five amounts at 44, 61, 78, 95 and 112; the last ends at 128, just before the date
            // at 129.
            for (int v = 0; v < 5; ++v)
                bdjo_Por(l, 44 + 17 * v, bdjo_Num(qint64(p) * 31 + b * 7 + v, 17));
            bdjo_Por(l, 129, QStringLiteral("13.03.2024"));
            bdjo_Por(l, 139, bdjo_Num(12, 4));
            bdjo_Por(l, 143, bdjo_Num(0, 4));
            bdjo_Por(l, 147, bdjo_Num(0, 6));
            linhas.append(l);
        }
    }
    linhas.append(QStringLiteral("9"));
    bdjo_Gravar(QStringLiteral("SALDOS.RET"), linhas);
}

// ---- The program

std::function<void()> bdjo_Programa()
{
    return [] {
        const TResultadoImportacaoDJO r = TImportacaoDJO(AliasPadrao).ImportarPasta(bdjo_Pasta, nullptr);
        // Both files must go in; otherwise the run would time less work than the bare side does.
        // The reason of the first refusal goes into the message when there is one.
        if (r.Importados != 2)
            throw EKoltErro(QStringLiteral("importou %1 arquivos: %2").arg(r.Importados)
                                .arg(r.Recusas.isEmpty() ? QString() : r.Recusas.first().Motivo));
    };
}

// ---- The bare baseline

QVariant bdjo_Data(const QString &linha, int inicio)
{
    // The reading counterpart of the overload above: ten characters from a position counted from
    // 1, at midnight. Text that is not such a date gives an invalid date, not an exception.
    return QDateTime(QDate::fromString(linha.mid(inicio - 1, 10), QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
}

QVariant bdjo_Valor(const QString &linha, int inicio)
{
    // The 17 digits are whole cents, so "00000000000003370" gives 33.70. Text that is not a number
    // gives 0.
    return double(QStringView(linha).mid(inicio - 1, 17).toLongLong()) / 100.0;
}

QVariant bdjo_Inteiro(const QString &linha, int inicio, int largura)
{
    // Leading zeros are read as decimal, so "0012" gives 12; a blank field gives 0.
    return QStringView(linha).mid(inicio - 1, largura).trimmed().toInt();
}

QStringList bdjo_Linhas(const QString &nome)
{
    QFile arquivo(QDir(bdjo_Pasta).filePath(nome));
    arquivo.open(QIODevice::ReadOnly);
    QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"));
    // The line end after the last line leaves an empty piece after the split. Kept, it would make
    // the deposit count one too high and take the closing line for a deposit.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The first of n keys drawn from the generator.
int bdjo_Chaves(const char *gerador, int n)
{
    // Takes the generator's answer as the last key of a block of n: 110 for n = 10 gives 101, and
    // the caller numbers its rows 101 to 110. One call serves the whole batch.
    return int(getGeneratorValor(QString::fromLatin1(gerador), n)) - n + 1;
}

// The file row, in the transaction the caller holds; its key.
int bdjo_Arquivo(TEscritaNua &escrita, const QString &layout, const QString &nome, const QDate &movimento,
                 const QStringList &linhas)
{
    const int id = bdjo_Chaves("KOLT_DJO_ARQUIVOS_G01", 1);
    // The lock is named by layout and movement date, as in KOLT_DJO_ARQUIVOS.191.2024-03-15.
    escrita.Travas({QStringLiteral("KOLT_DJO_ARQUIVOS.%1.%2").arg(layout, movimento.toString(Qt::ISODate))});
    // Lote() takes one list per column, so a single row is lists of one value. The split removed
    // the line ends, so they are put back to store the whole text.
    escrita.Lote(QStringLiteral("insert into KOLT_DJO_ARQUIVOS (ID, NMFORMATO, NOMEARQUIVO, DTMOVIMENTO, ARQUIVO) "
                                "values (?, ?, ?, ?, ?)"),
                 {{id}, {layout}, {nome}, {QDateTime(movimento, QTime(0, 0))},
                  {linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")}});
    return id;
}

void bdjo_Depositos191(QSqlDatabase &db)
{
    const QStringList linhas = bdjo_Linhas(QStringLiteral("DEPOSITOS.RET"));
    db.transaction();
    TEscritaNua escrita(db);
    // The file row comes first because its key goes into every deposit row.
    const int arquivo = bdjo_Arquivo(escrita, QStringLiteral("191"), QStringLiteral("DEPOSITOS.RET"),
                                     QDate(2024, 3, 15), linhas);
    const int n = int(linhas.size()) - 2;
    // One list per column, in the order of the insert's column list: c[k] feeds the k-th "?"
    // counting from 0. A new column means shifting the indexes, the names and the marks together.
    QList<QVariantList> c(22);
    const int primeiro = bdjo_Chaves("KOLT_DJO191_LANCAMENTOS_G01", n);
    // Index 0 is the header and n + 1 the closing line, so 1 to n are the deposits; the first gets
    // the key primeiro itself.
    for (int i = 1; i <= n; ++i) {
        const QString &l = linhas.at(i);
        c[0].append(primeiro + i - 1);
        c[1].append(arquivo);
        c[2].append(bdjo_Data(l, 2));
        // mid() counts from 0, so position 12 is index 11; the bdjo_ helpers subtract the one
        // themselves. Text fields are stored at full width, padding blanks included.
        c[3].append(l.mid(11, 13));
        c[4].append(bdjo_Inteiro(l, 25, 4));
        for (int v = 0; v < 7; ++v)
            c[5 + v].append(bdjo_Valor(l, 29 + 17 * v));
        c[12].append(l.mid(147, 25));
        c[13].append(l.mid(172, 25));
        c[14].append(l.mid(197, 25));
        c[15].append(l.mid(222, 25));
        c[16].append(bdjo_Inteiro(l, 248, 4));
        c[17].append(l.mid(251, 30));
        c[18].append(l.mid(281, 14));
        c[19].append(l.mid(295, 30));
        c[20].append(l.mid(325, 14));
        c[21].append(l.mid(339, 15));
    }
    escrita.Lote(QStringLiteral(
                     "insert into KOLT_DJO191_LANCAMENTOS (ID, IDARQUIVO, DTDEPOSITO, NRDEPOSITO, NRPARCELA, VLRDEPOSITO, "
                     "VLRJUROS, VLRCORRECAO, VLRATUALIZADO, VLRBB, VLRFUNDO, VLRGOVERNO, NRPROCESSO, NMTRIBUNAL, "
                     "NMCOMARCA, NMORGAO, PREFDEPENDENCIA, NMREU, CPFREU, NMAUTOR, CPFAUTOR, NRGUIA) "
                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 c);
    // Checked once after the writes and before the commit, so a failed statement throws and the
    // commit is not reached.
    if (!escrita.Erro().isEmpty())
        throw EKoltErro(escrita.Erro());
    db.commit();
}

void bdjo_Saldos190(QSqlDatabase &db)
{
    const QStringList linhas = bdjo_Linhas(QStringLiteral("SALDOS.RET"));
    db.transaction();
    TEscritaNua escrita(db);
    const QDate movimento(2024, 3, 14);
    const int arquivo = bdjo_Arquivo(escrita, QStringLiteral("19010"), QStringLiteral("SALDOS.RET"), movimento, linhas);
    int processos = 0;
    int parcelas = 0;
    // A first pass counts the two kinds of line, each comparison adding 0 or 1, because both key
    // blocks are drawn before any row is built.
    for (const QString &l : linhas) {
        processos += l.startsWith(QLatin1Char('A'));
        parcelas += l.startsWith(QLatin1Char('B'));
    }
    const int primeiroA = bdjo_Chaves("KOLT_DJO190A_G01", processos);
    const int primeiroB = bdjo_Chaves("KOLT_DJO190B_G01", parcelas);
    QList<QVariantList> a(12);
    QList<QVariantList> b(16);
    const QDateTime dataMovimento(movimento, QTime(0, 0));
    for (qsizetype i = 6; i < linhas.size(); ++i) {
        const QString &l = linhas.at(i);
        if (l.startsWith(QLatin1Char('A'))) {
            // The rows gathered so far give the offset: the first "A" gets primeiroA, the next
            // primeiroA + 1.
            a[0].append(primeiroA + int(a[0].size()));
            a[1].append(arquivo);
            a[2].append(dataMovimento);
            a[3].append(l.mid(1, 25));
            a[4].append(l.mid(26, 25));
            a[5].append(l.mid(51, 25));
            a[6].append(l.mid(76, 25));
            a[7].append(bdjo_Inteiro(l, 102, 4));
            a[8].append(l.mid(105, 30));
            a[9].append(l.mid(135, 14));
            a[10].append(l.mid(149, 30));
            a[11].append(l.mid(179, 14));
        } else if (l.startsWith(QLatin1Char('B'))) {
            b[0].append(primeiroB + int(b[0].size()));
            // The key of the "A" line above, which links the instalment to its process.
            b[1].append(a[0].last());
            b[2].append(arquivo);
            b[3].append(l.mid(1, 13));
            b[4].append(bdjo_Inteiro(l, 15, 4));
            b[5].append(l.mid(18, 15));
            b[6].append(bdjo_Data(l, 34));
            for (int v = 0; v < 5; ++v)
                b[7 + v].append(bdjo_Valor(l, 44 + 17 * v));
            b[12].append(bdjo_Data(l, 129));
            b[13].append(bdjo_Inteiro(l, 139, 4));
            b[14].append(bdjo_Inteiro(l, 143, 4));
            b[15].append(bdjo_Inteiro(l, 147, 6));
        }
    }
    // The processes are written before the instalments, so the rows that IDCABECALHO names are
    // already there.
    escrita.Lote(QStringLiteral("insert into KOLT_DJO190A (ID, IDARQUIVO, DTMOVIMENTO, NRPROCESSO, NMTRIBUNAL, NMCOMARCA, "
                                "NMORGAO, PREFDEPENDENCIA, NMRECLAMANTE, CPFRECLAMANTE, NMRECLAMADO, CPFRECLAMADO) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 a);
    escrita.Lote(QStringLiteral("insert into KOLT_DJO190B (ID, IDCABECALHO, IDARQUIVO, CCJUDICIAL, NRPARCELA, NRGUIA, "
                                "DTDEPOSITO, VLRSALDOCAPITAL, VLRCORRECAO, VLRJUROS, VLRSALDOCORRIGIDO, VLRIR, "
                                "DTPROCESSAMENTO, CDPRDBNC, NRSEQLEGTRAB, NRLEITRAB) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 b);
    if (!escrita.Erro().isEmpty())
        throw EKoltErro(escrita.Erro());
    db.commit();
}

std::function<void()> bdjo_Nua()
{
    // Reading and splitting the files happen inside the returned function, so they are part of
    // each bare run along with the writes.
    return [] {
        QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
        bdjo_Saldos190(db);
        bdjo_Depositos191(db);
        // The audit line is written after both files have committed, outside their transactions.
        TEscritaNua escrita(db);
        escrita.Auditoria({getGeneratorValor(QStringLiteral("UVE_AUDITORIA_G01"), 1)},
                          QStringLiteral("Importou 2 arquivos de depósitos judiciais"), QDateTime::currentDateTime());
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bdjo_Depositos = DividasBench(100000);
    // Deletes the folder when it goes out of scope, so it must live in main() until the comparison
    // returns.
    QTemporaryDir pasta;
    bdjo_Pasta = pasta.path();
    bdjo_GerarArquivos();
    // The debts of the set are not read: a small one serves.
    TOpcoesGerador opcoes{100, 1, false};
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_importacao_djo"),
                                   {{"importacao_djo", bdjo_Programa, bdjo_Nua}}, [] {
                                       CriarTravasBench();
                                       CriarTabelasDJO();
                                   });
}
