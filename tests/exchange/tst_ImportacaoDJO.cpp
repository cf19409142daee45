/*
 * Writes small bank files into a temporary folder, runs the importers on it and reads the outcome
 * back from the database with SQL. TImportacaoDJO takes the 190, 191 and 192 layouts and
 * TImportacaoDJO184 the 184 one; both record the file in KOLT_DJO_ARQUIVOS and its lines in the
 * tables of its layout. A folder run returns a count and a list of refusals, whereas the import of
 * a single file returns true, returns false for a layout it does not take, or throws. Rows stay
 * between imports within a test, so a test that reuses a layout and date has to delete the earlier
 * ones first.
 */
#include "ArquivosHostis.h"
#include "CenarioDJO.h"
#include "ImportacaoDJO.h"
#include "LeituraDJO.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Excecoes.h"
#include "SentencasPreparadas.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The bank's judicial-deposit files imported on both servers: each file
// once per layout and movement date, the records of every layout in their
// tables, a bad file undone alone and listed with its reason.

class ImportacaoDJO : public TesteBanco
{
protected:
    // The folder the next files go to and the next run reads: a new one.
    void NovaPasta(const QString &nome)
    {
        // An ASSERT in a helper leaves the helper alone, not the test that called it: if the
        // folder cannot be made, FAtual keeps the former folder and the test goes on with a
        // failure recorded.
        ASSERT_TRUE(QDir(FPasta.path()).mkpath(nome));
        FAtual = QDir(FPasta.path()).filePath(nome);
    }
    // WriteOnly truncates, so writing a name that exists replaces its content. The bytes are
    // flushed and the file closed when the QFile goes out of scope, before an import opens it.
    void Escrever(const QString &nome, const QByteArray &bytes)
    {
        QFile arquivo(Caminho(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }
    // Without a second argument the file keeps the fixture's name. An empty result from
    // djo_Fixture counts as a failure, which keeps a missing fixture from passing as an empty
    // file.
    void Copiar(const QString &fixture, const QString &nome = QString())
    {
        const QByteArray bytes = djo_Fixture(fixture);
        ASSERT_FALSE(bytes.isEmpty()) << fixture.toStdString();
        Escrever(nome.isEmpty() ? fixture : nome, bytes);
    }
    QString Caminho(const QString &nome) const { return QDir(FAtual).filePath(nome); }
    // Each call uses a new importer over the current folder, so a second run can know of earlier
    // files just through the database.
    TResultadoImportacaoDJO Pasta() { return TImportacaoDJO(AliasPadrao).ImportarPasta(FAtual, nullptr); }
    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }
    // The table name is joined into the SQL as it stands; the callers pass fixed names.
    int Contar(const QString &tabela) { return Valor(QStringLiteral("select count(*) from ") + tabela).toInt(); }

    QTemporaryDir FPasta;
    // FPasta has to be declared before FAtual: members are initialised in the order of
    // declaration, and this initialiser reads the folder's path.
    QString FAtual = FPasta.path();
};

// The same 191 file twice under two names is stored once, the second
// reported by name as already imported; a corrected file of that day goes
// in after the first is removed; three new files are three. Only RET
// files of the folder itself count, and a run that stored files audits how
// many.
TEST_P(ImportacaoDJO, UmaVezPorLayoutEData)
{
    // Both names carry the same bytes, and the expectations below rely on banco.RET being taken
    // before copia.ret: the first is stored, the second refused.
    Copiar(QStringLiteral("DJO191_A.RET"), QStringLiteral("banco.RET"));
    Copiar(QStringLiteral("DJO191_A.RET"), QStringLiteral("copia.ret"));
    // This file and the one in the subfolder are valid 192 content, so the count of 0 in
    // KOLT_DJO192_LANCAMENTOS shows that neither the other extension nor the subfolder was read.
    Copiar(QStringLiteral("DJO192.ret"), QStringLiteral("redemptions.txt"));
    ASSERT_TRUE(QDir(FAtual).mkdir(QStringLiteral("sub")));
    Copiar(QStringLiteral("DJO192.ret"), QStringLiteral("sub/DJO192.RET"));

    TResultadoImportacaoDJO r = Pasta();
    EXPECT_EQ(r.Importados, 1);
    ASSERT_EQ(r.Recusas.size(), 1);
    EXPECT_EQ(r.Recusas[0].Item, QStringLiteral("copia.ret"));
    EXPECT_TRUE(r.Recusas[0].Motivo.startsWith(QStringLiteral("Arquivo copia.ret já importado: o layout 191 de "
                                                              "15.03.2024 já está gravado pelo arquivo banco.RET.")))
        << r.Recusas[0].Motivo.toStdString();
    EXPECT_EQ(TImportacaoDJO::Mensagem(r.Importados), QStringLiteral("1 arquivo importado com sucesso!"));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO191_LANCAMENTOS")), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO192_LANCAMENTOS")), 0);
    EXPECT_EQ(Valor(QStringLiteral("select NMFORMATO from KOLT_DJO_ARQUIVOS")).toString(), QStringLiteral("191"));
    EXPECT_EQ(Valor(QStringLiteral("select NOMEARQUIVO from KOLT_DJO_ARQUIVOS")).toString(), QStringLiteral("banco.RET"));
    EXPECT_EQ(Valor(QStringLiteral("select DTMOVIMENTO from KOLT_DJO_ARQUIVOS")).toDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // The whole text of the file is kept with its record. The fixture's bytes are decoded from
    // Windows-1252 before the comparison, because the column is compared as text.
    EXPECT_EQ(TextoDoCampo(Valor(QStringLiteral("select ARQUIVO from KOLT_DJO_ARQUIVOS"))),
              DeWin1252(djo_Fixture(QStringLiteral("DJO191_A.RET"))));
    // The audit text is matched whole and says "arquivos" also for one file, unlike Mensagem,
    // which has a singular.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                   "'Importou 1 arquivos de depósitos judiciais'"))
                  .toInt(),
              1);

    // The files are still in the folder, so this run refuses both: banco.RET now meets its own
    // record from the first run.
    r = Pasta();
    EXPECT_EQ(r.Importados, 0);
    EXPECT_EQ(r.Recusas.size(), 2);
    EXPECT_EQ(TImportacaoDJO::Mensagem(r.Importados), QStringLiteral("Arquivos não localizados ou já importados!"));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO191_LANCAMENTOS")), 2);

    // A corrected file of that day goes in once the clerk removed the
    // first: its deposits in place of the first one's, never beside them.
    TImportacaoDJO importacao(AliasPadrao);
    const QList<TArquivoDJO> gravados = importacao.ArquivosGravados();
    ASSERT_EQ(gravados.size(), 1);
    EXPECT_EQ(gravados[0].Nome, QStringLiteral("banco.RET"));
    // The record goes together with its deposits, and the layout and date become free again.
    // Without this step corrigido.RET, of the same layout and day, would be refused.
    importacao.ExcluirArquivo(gravados[0].Id);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO191_LANCAMENTOS")), 0);
    // The arguments are the fixture, the line, the position within it, both counted from 1, and
    // the bytes to put there. The amount fills the 17 positions 29 to 45 and is in cents: 500 at
    // its end is read back as 5.00.
    Escrever(QStringLiteral("corrigido.RET"), djo_Alterado(QStringLiteral("DJO191_A.RET"), 2, 29, "00000000000000500"));
    EXPECT_TRUE(importacao.ImportarArquivo(Caminho(QStringLiteral("corrigido.RET"))));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO191_LANCAMENTOS")), 2);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRDEPOSITO from KOLT_DJO191_LANCAMENTOS where NRPARCELA = 1")).toDouble(),
                     5.00);
    // With these gone the next folder run has just the three new files to take. Left in place,
    // they would come back as refusals, since their layout and date are stored.
    for (const char *nome : {"banco.RET", "copia.ret", "corrigido.RET"})
        ASSERT_TRUE(QFile::remove(Caminho(QLatin1String(nome))));

    // Just the movement date in the header changes. The same layout on another day is another
    // file, so the 15 March record does not block it.
    Escrever(QStringLiteral("outro_dia.RET"), djo_Alterado(QStringLiteral("DJO191_A.RET"), 1, 38, "16.03.2024"));
    Copiar(QStringLiteral("DJO192.ret"));
    Copiar(QStringLiteral("DJO190.RET"));
    r = Pasta();
    EXPECT_EQ(r.Importados, 3);
    EXPECT_EQ(TImportacaoDJO::Mensagem(r.Importados), QStringLiteral("3 arquivos importados com sucesso!"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                   "'Importou 3 arquivos de depósitos judiciais'"))
                  .toInt(),
              1);
}

// 191: every field where the layout puts it, an amount above 2^31 cents
// and the file's accented names. 192: the redemptions with their kind. 190 of sub-code 11: neither stored nor counted.
TEST_P(ImportacaoDJO, Layouts191E192)
{
    TImportacaoDJO importacao(AliasPadrao);
    Copiar(QStringLiteral("DJO191_A.RET"));
    ASSERT_TRUE(importacao.ImportarArquivo(Caminho(QStringLiteral("DJO191_A.RET"))));
    // The tail shared by the queries below. Instalment 1 picks one of the file's two deposits, so
    // Valor reads a single row.
    const QString primeiro = QStringLiteral(" from KOLT_DJO191_LANCAMENTOS where NRPARCELA = 1");
    EXPECT_EQ(Valor(QStringLiteral("select DTDEPOSITO") + primeiro).toDateTime().date(), QDate(2024, 3, 1));
    EXPECT_EQ(Valor(QStringLiteral("select NRDEPOSITO") + primeiro).toString(), QStringLiteral("1234567890123"));
    // This amount is 3,000,000,000 cents, above the 2,147,483,647 that a signed 32-bit integer
    // holds; a conversion through int would break it.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRDEPOSITO") + primeiro).toDouble(), 30000000.00);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRJUROS") + primeiro).toDouble(), 10.01);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRATUALIZADO") + primeiro).toDouble(), 30000012.03);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRGOVERNO") + primeiro).toDouble(), 0.07);
    EXPECT_EQ(Valor(QStringLiteral("select PREFDEPENDENCIA") + primeiro).toInt(), 1234);
    // The trim takes off the blanks that pad a fixed-width field. The accents show that the file's
    // bytes were decoded before they were stored.
    EXPECT_EQ(Valor(QStringLiteral("select NMREU") + primeiro).toString().trimmed(), QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    EXPECT_EQ(Valor(QStringLiteral("select NRPROCESSO") + primeiro).toString(), QStringLiteral("0001234-56.2023.8.26.0100"));
    EXPECT_EQ(Valor(QStringLiteral("select NRGUIA") + primeiro).toString().trimmed(), QStringLiteral("GUIA0000000001"));
    EXPECT_EQ(Valor(QStringLiteral("select CPFAUTOR") + primeiro).toString().trimmed(), QStringLiteral("12.345.678/00"));
    EXPECT_EQ(Valor(QStringLiteral("select PROCESSO_CNJ") + primeiro).toString(), QString());
    // The join counts deposits whose IDARQUIVO meets a stored file. Two, the same as the plain
    // count, means none of them is an orphan.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_DJO191_LANCAMENTOS l join KOLT_DJO_ARQUIVOS a "
                                   "on a.ID = l.IDARQUIVO"))
                  .toInt(),
              2);


    Copiar(QStringLiteral("DJO192.ret"));
    EXPECT_TRUE(importacao.ImportarArquivo(Caminho(QStringLiteral("DJO192.ret"))));
    // In a 192 file the same deposit and instalment may appear twice, as two redemptions of
    // different kinds. In a 191 file such a repetition is refused, so the two layouts cannot share
    // one uniqueness rule.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_DJO192_LANCAMENTOS where NRDEPOSITO = '1234567890123' "
                                   "and NRPARCELA = 1"))
                  .toInt(),
              2);
    const QString parcial = QStringLiteral(" from KOLT_DJO192_LANCAMENTOS where TPRESGATE = 'P'");
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRRESGATE") + parcial).toDouble(), 500.00);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRLIQUIDO") + parcial).toDouble(), 500.00);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRFUNDO") + parcial).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRIR from KOLT_DJO192_LANCAMENTOS where TPRESGATE = 'T' "
                                          "and NRPARCELA = 1"))
                         .toDouble(),
                     0.40);

    // A sub-code that is not taken gives false and no exception. The count stays at 2, the 191 and
    // 192 files imported above.
    Copiar(QStringLiteral("DJO190_11.RET"));
    EXPECT_FALSE(importacao.ImportarArquivo(Caminho(QStringLiteral("DJO190_11.RET"))));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 2);
}

// 190: the "A" rows and their "B" rows linked; an "A" right after the "B"
// lines of the previous process opens its own; a blank income tax is 0, a
// blank processing date the zero date, blank labour-law fields 0.
TEST_P(ImportacaoDJO, Layout190)
{
    Copiar(QStringLiteral("DJO190.RET"));
    ASSERT_TRUE(TImportacaoDJO(AliasPadrao).ImportarArquivo(Caminho(QStringLiteral("DJO190.RET"))));
    // For 190 the stored format is the layout followed by its sub-code: 190 and 10 make 19010.
    EXPECT_EQ(Valor(QStringLiteral("select NMFORMATO from KOLT_DJO_ARQUIVOS")).toString(), QStringLiteral("19010"));
    EXPECT_EQ(Valor(QStringLiteral("select DTMOVIMENTO from KOLT_DJO_ARQUIVOS")).toDateTime().date(), QDate(2024, 3, 14));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO190A")), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO190B")), 3);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_DJO190A where DTMOVIMENTO = "
                                   "(select DTMOVIMENTO from KOLT_DJO_ARQUIVOS)"))
                  .toInt(),
              2);
    // Counts the "B" rows that hang on the "A" row of one process. The join asks for the header's
    // ID and for the same file, so a row linked across files would not count. The expected 2 and 1
    // add up to the three "B" rows, which leaves none without a header.
    const auto parcelas = [&](const char *processo) {
        return Valor(QStringLiteral("select count(*) from KOLT_DJO190B b join KOLT_DJO190A a on a.ID = b.IDCABECALHO "
                                    "and a.IDARQUIVO = b.IDARQUIVO where a.NRPROCESSO = '%1'")
                         .arg(QLatin1String(processo)))
            .toInt();
    };
    EXPECT_EQ(parcelas("0001234-56.2023.8.26.0100"), 2);
    EXPECT_EQ(parcelas("0009999-00.2022.8.26.0100"), 1);
    EXPECT_EQ(Valor(QStringLiteral("select NMRECLAMADO from KOLT_DJO190A where PREFDEPENDENCIA = 1234")).toString().trimmed(),
              QStringLiteral("JOSÉ"));

    // The literal carries the blanks that pad the guide in the file, since the value is stored
    // untrimmed.
    const QString primeira = QStringLiteral(" from KOLT_DJO190B where NRGUIA = 'GUIA1          '");
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRSALDOCORRIGIDO") + primeira).toDouble(), 1015.00);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRIR") + primeira).toDouble(), 3.00);
    EXPECT_EQ(Valor(QStringLiteral("select DTPROCESSAMENTO") + primeira).toDateTime().date(), QDate(2024, 3, 13));
    EXPECT_EQ(Valor(QStringLiteral("select CDPRDBNC") + primeira).toInt(), 12);
    const QString branca = QStringLiteral(" from KOLT_DJO190B where CCJUDICIAL = '9876543210987'");
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VLRIR") + branca).toDouble(), 0.0);
    // A blank date is stored as 30 December 1899, day zero of the Delphi date type, and not as
    // null; a query for missing dates has to look for that day.
    EXPECT_EQ(Valor(QStringLiteral("select DTPROCESSAMENTO") + branca).toDateTime().date(), QDate(1899, 12, 30));
    EXPECT_EQ(Valor(QStringLiteral("select NRLEITRAB") + branca).toInt(), 123456);

    // Labour-law fields left blank by the bank are no value: 0.
    Banco().Executar(QStringLiteral("delete from KOLT_DJO190B"));
    // The rows go from the dependent ones to the file, as "B" points to "A" and both point to the
    // file. The file's record has to go too, or the import below would be refused as already done.
    Banco().Executar(QStringLiteral("delete from KOLT_DJO190A"));
    Banco().Executar(QStringLiteral("delete from KOLT_DJO_ARQUIVOS"));
    Escrever(QStringLiteral("DJO190.RET"), djo_Alterado(QStringLiteral("DJO190.RET"), 11, 143, QByteArray(10, ' ')));
    ASSERT_TRUE(TImportacaoDJO(AliasPadrao).ImportarArquivo(Caminho(QStringLiteral("DJO190.RET"))));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO190B")), 3);
    EXPECT_EQ(Valor(QStringLiteral("select NRSEQLEGTRAB") + branca).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select NRLEITRAB") + branca).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select CDPRDBNC") + branca).toInt(), 12);
}

// A malformed date, number or amount, an unreadable layout or a name too
// long for its column fails that file alone: the others of the folder are
// stored, the failed one listed with its reason.
TEST_P(ImportacaoDJO, ArquivoRuimDesfeitoSozinho)
{
    // One bad file: the bytes to write, the name to give it and a piece of the reason that the
    // refusal must contain.
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
        QString arquivo;
        const char *motivo;
    };
    const QString nome191 = QStringLiteral("DJO191_A.RET");
    // Each entry breaks one thing. 31.02.2024 has the right form but is no day of the calendar,
    // and 15/03/2024 is a real day with the wrong separators. The amount has a comma in place of
    // its last digit. In the last entry the content is good and the name is 77 letters plus
    // ".RET", 81 characters against a limit of 80.
    const Caso casos[] = {
        {"data", djo_Alterado(nome191, 3, 2, "31.02.2024"), nome191, "Linha 3, posições 2 a 11 (DTDEPOSITO): data inválida"},
        {"numero", djo_Alterado(nome191, 3, 25, "00X1"), nome191, "(NRPARCELA): número inválido \"00X1\""},
        {"valor", djo_Alterado(nome191, 2, 29, "0000000000000001,"), nome191, "(VLRDEPOSITO): valor inválido"},
        {"movimento", djo_Alterado(nome191, 1, 38, "15/03/2024"), nome191, "(DTMOVIMENTO): data inválida"},
        {"vazio", QByteArray(), nome191, "O arquivo está vazio."},
        {"nome longo", djo_Fixture(nome191), QString(81 - 4, QLatin1Char('x')) + QStringLiteral(".RET"),
         "O nome do arquivo tem mais de 80 caracteres."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        NovaPasta(QString::fromUtf8(c.nome));
        // The good neighbour is named after the first letter of the case, such as d.RET for
        // "data", and so cannot overwrite the bad file.
        Copiar(QStringLiteral("DJO192.ret"), QStringLiteral("%1.RET").arg(QLatin1String(c.nome).left(1)));
        Escrever(c.arquivo, c.bytes);
        // The 192 file of the previous round has the same layout and date. Unless its record is
        // removed, the good file would be refused too, and the count of one import would fail.
        Banco().Executar(QStringLiteral("delete from KOLT_DJO192_LANCAMENTOS"));
        Banco().Executar(QStringLiteral("delete from KOLT_DJO_ARQUIVOS"));

        const TResultadoImportacaoDJO r = Pasta();
        EXPECT_EQ(r.Importados, 1);
        ASSERT_EQ(r.Recusas.size(), 1);
        EXPECT_EQ(r.Recusas[0].Item, c.arquivo);
        EXPECT_TRUE(r.Recusas[0].Motivo.contains(QString::fromUtf8(c.motivo))) << r.Recusas[0].Motivo.toStdString();
        // This query would have two rows to choose from if the bad file had left its record
        // behind; together with the empty 191 table below it shows that the bad file's unit was
        // undone as a whole.
        EXPECT_EQ(Valor(QStringLiteral("select NMFORMATO from KOLT_DJO_ARQUIVOS")).toString(), QStringLiteral("192"));
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO192_LANCAMENTOS")), 3);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO191_LANCAMENTOS")), 0);
    }
    // A folder whose only file failed says nothing was there, and lists it.
    NovaPasta(QStringLiteral("so_ruim"));
    Banco().Executar(QStringLiteral("delete from KOLT_DJO192_LANCAMENTOS"));
    Banco().Executar(QStringLiteral("delete from KOLT_DJO_ARQUIVOS"));
    Escrever(nome191, djo_Alterado(nome191, 2, 29, "0000000000000001,"));
    const TResultadoImportacaoDJO r = Pasta();
    EXPECT_EQ(r.Importados, 0);
    EXPECT_EQ(r.Recusas.size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 0);
}

// A file is taken only whole, and only a plain file within the limit is
// read: each of these is refused with its line, alone in its folder, and
// nothing of it is stored. A pipe nobody writes or an endless device ends
// the run at once instead of holding it.
TEST_P(ImportacaoDJO, ArquivoIncompletoOuHostilRecusado)
{
    const TVigia vigia(QStringLiteral("a importação de arquivos hostis"));
    // Cutting at the line feed leaves the carriage return at the end of each piece, so juntar
    // gives back the original bytes when nothing was changed. A final line feed yields one more,
    // empty piece.
    const auto linhas = [](const char *fixture) { return djo_Fixture(QString::fromLatin1(fixture)).split('\n'); };
    const auto juntar = [](QList<QByteArray> l) { return l.join('\n'); };
    const QList<QByteArray> l191 = linhas("DJO191_A.RET");
    const QList<QByteArray> l190 = linhas("DJO190.RET");
    const QList<QByteArray> l184 = linhas("DJO184.RET");
    struct Caso
    {
        // When hostil is set, bytes is not used: the file becomes a link to that path. de184 picks
        // the importer, because each one passes over the other's layout.
        const char *nome;
        QByteArray bytes;
        QString motivo;
        bool de184 = false;
        QString hostil;   // what the file is a link to
    };
    QList<Caso> casos = {
        {"cortado numa linha", djo_Fixture(QStringLiteral("DJO191_A.RET")).left(l191[0].size() + l191[1].size() + 102),
         QStringLiteral("Linha 3: o arquivo não termina pelo registro de trailer (tipo \"9\"); o arquivo está incompleto.")},
        {"cortado no fim de uma linha", juntar(l191.mid(0, 3)), QStringLiteral("Linha 3: o arquivo não termina")},
        {"linha curta", djo_Fixture(QStringLiteral("DJO191_CURTO.RET")),
         QStringLiteral("Linha 2: a linha tem 340 caracteres, menos que os 354 do seu registro; o arquivo está incompleto.")},
        {"vazio", QByteArray(), QStringLiteral("O arquivo está vazio.")},
        {"so CR", QByteArray("\r\r\n"), QStringLiteral("O arquivo está vazio.")},
        {"deposito repetido", juntar({l191[0], l191[1], l191[1], l191[2], l191[3]}),
         QStringLiteral("Linha 3: o depósito 1234567890123, parcela 1, repete o da linha 2.")},
        {"valor com sinal", djo_Alterado(QStringLiteral("DJO191_A.RET"), 3, 29, "-0000000000000001"),
         QStringLiteral("Linha 3, posições 29 a 45 (VLRDEPOSITO): valor com sinal")},
        {"numero com sinal", djo_Alterado(QStringLiteral("DJO192.ret"), 2, 25, "+001"),
         QStringLiteral("(NRPARCELA): número inválido \"+001\"")},
        {"sem cabecalho", djo_Alterado(QStringLiteral("DJO192.ret"), 1, 1, "1"),
         QStringLiteral("Linha 1: o arquivo não começa pelo registro de cabeçalho (tipo \"0\").")},
        {"190 parcela curta", juntar(l190.mid(0, 7) + QList<QByteArray>{l190[7].left(140) + '\r'} + l190.mid(8)),
         QStringLiteral("Linha 8: a linha tem 140 caracteres")},
        {"190 sem trailer", juntar(l190.mid(0, 11)), QStringLiteral("Linha 11: o arquivo não termina")},
        {"190 parcela repetida", juntar(l190.mid(0, 8) + l190.mid(7)),
         QStringLiteral("Linha 9: o depósito 1234567890123, parcela 1, repete o da linha 8.")},
        {"184 saldo repetido", juntar(l184.mid(0, 2) + l184.mid(1)),
         QStringLiteral("Linha 3: o depósito 2600112345678, parcela 3, repete o da linha 2."), true},
        {"184 sem trailer", juntar(l184.mid(0, l184.size() - 2)), QStringLiteral("o arquivo está incompleto."), true},
    };
    // The targets live in a folder of their own, which is never imported itself; the import meets
    // them through a link in the folder of the case.
    const QString hostis = QDir(FPasta.path()).filePath(QStringLiteral("hostis"));
    ASSERT_TRUE(QDir().mkpath(hostis));
    // The importer's own size limit is passed on, so the samples follow it if it changes.
    // Directories are left out, and what remains becomes a case with the message its sample
    // brings.
    for (const TArquivoHostil &hostil : ArquivosHostis(hostis, TImportacaoDJO::TamanhoMaximoArquivo))
        if (!QFileInfo(hostil.Caminho).isDir())
            casos.append({hostil.Nome, QByteArray(), hostil.Mensagem, false, hostil.Caminho});

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        NovaPasta(QString::fromUtf8(c.nome));
        const QString nome = QStringLiteral("ARQUIVO.RET");
        // The refusal must name the link, ARQUIVO.RET, and not the file it leads to.
        if (!c.hostil.isEmpty())
            ASSERT_TRUE(QFile::link(c.hostil, Caminho(nome)));
        else
            Escrever(nome, c.bytes);
        const TResultadoImportacaoDJO r =
            c.de184 ? TImportacaoDJO184(AliasPadrao).ImportarPasta(FAtual, nullptr) : Pasta();
        EXPECT_EQ(r.Importados, 0);
        ASSERT_EQ(r.Recusas.size(), 1);
        EXPECT_EQ(r.Recusas[0].Item, nome);
        EXPECT_TRUE(r.Recusas[0].Motivo.contains(c.motivo)) << r.Recusas[0].Motivo.toStdString();
        // The rounds do no cleaning between them: these counts of zero are also what lets the next
        // case start from empty tables.
        for (const char *tabela : {"KOLT_DJO_ARQUIVOS", "KOLT_DJO191_LANCAMENTOS", "KOLT_DJO192_LANCAMENTOS",
                                   "KOLT_DJO190A", "KOLT_DJO190B", "KOLT_DJO18401"})
            EXPECT_EQ(Contar(QLatin1String(tabela)), 0) << tabela;
    }
}

// Two stations importing the same file at once store it once: the second
// waits for the first one's unit, then finds the file stored and says so.
TEST_P(ImportacaoDJO, DuasEstacoes)
{
    Copiar(QStringLiteral("DJO192.ret"));
    const QString caminho = Caminho(QStringLiteral("DJO192.ret"));
    const TParametrosConexao parametros = Banco().Parametros();
    // Stays -1 if the second station ends in an unexpected error; 0 means it did not store the
    // file and 1 that it did. The thread writes it and the test reads it after join, so no lock is
    // needed.
    int outra = -1;
    {
        // The outer transaction keeps the first import uncommitted while the other station tries
        // the same file.
        TTransacao fora(AliasPadrao);
        ASSERT_TRUE(TImportacaoDJO(AliasPadrao).ImportarArquivo(caminho));
        // The connection is opened, used and removed inside this thread, because a Qt database
        // connection may be used just by the thread that created it.
        std::thread estacao([&] {
            const QString nome = QStringLiteral("kolt_teste_djo_outra");
            try {
                AbrirConexao(nome, parametros);
                outra = TImportacaoDJO(nome).ImportarArquivo(caminho) ? 1 : 0;
            } catch (const EKoltErro &erro) {
                // The refusal for a file already stored is the expected end and counts like a
                // false return. Another error is reported with its text.
                if (erro.Mensagem().contains(QStringLiteral("já importado")))
                    outra = 0;
                else
                    ADD_FAILURE() << erro.Mensagem().toStdString();
            }
            // Standing after the try, this runs on both paths, so the connection's name does not
            // outlive the thread.
            RemoverConexao(nome);
        });
        // Time for the other station to reach its wait; nothing signals that it has. If it is
        // slower than this, it finds the file committed and the result is the same, just without
        // the overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The commit has to come before join: the station waits for this transaction, and joining
        // first would leave the two waiting for each other.
        fora.Confirmar();
        estacao.join();
    }
    EXPECT_EQ(outra, 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO192_LANCAMENTOS")), 3);
}

// 184: every record type 1 to 7 in its table with its columns as
// positioned, a detail line of type 8 passed over.
TEST_P(ImportacaoDJO, Layout184)
{
    Copiar(QStringLiteral("DJO184.RET"));
    ASSERT_TRUE(TImportacaoDJO184(AliasPadrao).ImportarArquivo(Caminho(QStringLiteral("DJO184.RET"))));
    EXPECT_EQ(Valor(QStringLiteral("select NMFORMATO from KOLT_DJO_ARQUIVOS")).toString(), QStringLiteral("184"));
    EXPECT_EQ(Valor(QStringLiteral("select DTMOVIMENTO from KOLT_DJO_ARQUIVOS")).toDateTime().date(), QDate(2024, 2, 29));
    // The digit completes the table name, from KOLT_DJO18401 to KOLT_DJO18407, and one row of the
    // file is expected in each.
    for (int tipo = 1; tipo <= 7; ++tipo) {
        SCOPED_TRACE(tipo);
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_DJO1840%1 where id_arquivo = "
                                       "(select ID from KOLT_DJO_ARQUIVOS)")
                            .arg(tipo))
                      .toInt(),
                  1);
        // The last code of every record, where a shifted position shows.
        EXPECT_EQ(Valor(QStringLiteral("select tp_modalidade from KOLT_DJO1840%1").arg(tipo)).toInt(), 5);
        EXPECT_EQ(Valor(QStringLiteral("select cd_bb_natureza_acao_judicial from KOLT_DJO1840%1").arg(tipo)).toInt(), 42);
        EXPECT_EQ(Valor(QStringLiteral("select cd_bb_tribunal_justica from KOLT_DJO1840%1").arg(tipo)).toInt(), 26);
        EXPECT_EQ(Valor(QStringLiteral("select nr_conta_judicial from KOLT_DJO1840%1").arg(tipo)).toString(),
                  QStringLiteral("2600112345678"));
        EXPECT_EQ(Valor(QStringLiteral("select nr_parcela_deposito from KOLT_DJO1840%1").arg(tipo)).toInt(), 3);
    }
    // The type held by esperado chooses how the column is compared further down.
    struct Caso
    {
        int tipo;
        const char *coluna;
        QVariant esperado;
    };
    // The day comes before the month and the year is always 2024, a leap year, so dia(29, 2) is a
    // valid date.
    const auto dia = [](int d, int m) { return QVariant(QDate(2024, m, d)); };
    // The form of each literal matters: 1000.00 is compared as a double, 2 as an integer, and
    // "001" as text, where its leading zeros count. Writing 1000 for an amount would turn it into
    // an integer comparison and drop the cents.
    const Caso casos[] = {
        {1, "nm_agencia", QStringLiteral("AGENCIA CENTRO")},
        {1, "dt_saldo_deposito", dia(29, 2)},
        {1, "uf_justica", QStringLiteral("SP")},
        {1, "dt_guia", dia(10, 1)},
        {1, "tp_ir", 1},
        {1, "nm_reclamado", QStringLiteral("JOSÉ DA CONCEIÇÃO")},
        {1, "nm_advogado_reclamante", QStringLiteral("PROCURADOR")},
        {1, "cd_depositante", 2},
        {1, "vlr_original_aplicado", 1000.00},
        {1, "vlr_saldo_capital", 950.00},
        {1, "vlr_ir_pago", 0.89},
        {2, "dt_aplicacao_periodo", dia(15, 2)},
        {2, "nr_guia", QStringLiteral("GUIA00000000002")},
        {2, "vlr_original_aplicado", 50000000.00},
        {2, "aplicacao_cheque", QStringLiteral("N")},
        {2, "cd_banco_origem", QStringLiteral("001")},
        {2, "cd_depositante", 2},
        {3, "dt_resgate_periodo", dia(20, 2)},
        {3, "dt_resgate", dia(21, 2)},
        {3, "nm_agencia", QStringLiteral("AGENCIA CENTRO")},
        {3, "cpf_cnpj_reclamante", QStringLiteral("12345678000190")},
        {3, "vlr_capital", 200.00},
        {3, "vlr_imposto_renda", 0.12},
        {4, "dt_transferencia", dia(23, 2)},
        {4, "nr_prefixo_agencia_destino", 4321},
        {4, "nm_agencia_destino", QStringLiteral("AGENCIA DESTINO")},
        {5, "dt_cancelamento", dia(25, 2)},
        {5, "vlr_cancelado", 77.00},
        {6, "nr_alvara", 987654321},
        {6, "dt_alvara", dia(26, 2)},
        {6, "vlr_bloqueado", 88.00},
        {7, "dt_desbloqueio_periodo", dia(28, 2)},
        {7, "vlr_desbloqueado", 99.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.tipo).arg(QLatin1String(c.coluna)).toStdString());
        // arg fills the lowest placeholder first, whatever its place in the text: the type goes to
        // %1 at the end and the column to %2. Type 1 with dt_guia gives "select dt_guia from
        // KOLT_DJO18401".
        const QVariant lido = Valor(QStringLiteral("select %2 from KOLT_DJO1840%1").arg(c.tipo).arg(QLatin1String(c.coluna)));
        // Dates are read as date and time and compared by the day, since the servers may return
        // either. None of the expected values is zero or empty, so a null column, which converts
        // to 0 or to an empty text, cannot pass.
        if (c.esperado.typeId() == QMetaType::QDate)
            EXPECT_EQ(lido.toDateTime().date(), c.esperado.toDate());
        else if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(lido.toDouble(), c.esperado.toDouble());
        else if (c.esperado.typeId() == QMetaType::Int)
            EXPECT_EQ(lido.toInt(), c.esperado.toInt());
        else
            EXPECT_EQ(lido.toString().trimmed(), c.esperado.toString());
    }
}

// A line starting with a letter fails the whole 184 file; a 191 file is
// identified and passed over by the 184 import, and the other import still
// stores it.
TEST_P(ImportacaoDJO, Layout184RecusasEOutrosLayouts)
{
    Escrever(QStringLiteral("DJO184.RET"), djo_Alterado(QStringLiteral("DJO184.RET"), 5, 1, "X"));
    // The import of a single file throws its reason, where a folder run would list it. Without the
    // ADD_FAILURE an import that accepted the line would slip past this check.
    try {
        TImportacaoDJO184(AliasPadrao).ImportarArquivo(Caminho(QStringLiteral("DJO184.RET")));
        ADD_FAILURE() << "a line starting with a letter was accepted";
    } catch (const EErroConversao &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Linha 5: tipo de registro inválido \"X\"."));
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO18401")), 0);

    Copiar(QStringLiteral("DJO191_A.RET"));
    const QString caminho = Caminho(QStringLiteral("DJO191_A.RET"));
    // A foreign layout gives false and leaves no record. A record left here would make the other
    // import, two lines below, refuse the file as already stored.
    EXPECT_FALSE(TImportacaoDJO184(AliasPadrao).ImportarArquivo(caminho));
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 0);
    EXPECT_TRUE(TImportacaoDJO(AliasPadrao).ImportarArquivo(caminho));
    // And the 184 file, whose code stands at positions 11-13, is no file of
    // the other import.
    Copiar(QStringLiteral("DJO184.RET"));
    EXPECT_FALSE(TImportacaoDJO(AliasPadrao).ImportarArquivo(Caminho(QStringLiteral("DJO184.RET"))));
    // The one record is that of the 191 file; the 184 file passed over just above added none.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DJO_ARQUIVOS")), 1);
}

// Runs the parameterised tests once for each server that ServidoresDeTeste() returns. The test
// below is a plain TEST and runs a single time.
INSTANTIATE_TEST_SUITE_P(Servidores, ImportacaoDJO, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Reading a file needs no database: the lines and the layout.
TEST(LeituraDJO, LinhasELayout)
{
    // CR LF, LF and CR alone each end one line, and the ending after the last line adds no empty
    // one. An empty line in the middle is kept, as the next check shows; dropping it would shift
    // the line numbers given in the refusals.
    EXPECT_EQ(LinhasDJO(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(LinhasDJO(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    struct Caso
    {
        const char *primeira;
        bool recuo;
        const char *layout;
    };
    // The code is read at positions 6 to 8. With recuo set, 000 there gives way to the code at
    // positions 11 to 13, so the same line is "000" without it and "184" with it. A code other
    // than 000 wins even with recuo: 191 followed by 184 stays 191. For 190 the sub-code further
    // along the line is appended, which is how 19010 and 19011 are told apart.
    const Caso casos[] = {
        {"0    191", false, "191"},
        {"0    190                           10", false, "19010"},
        {"0    190                           11", true, "19011"},
        {"0    000  184", false, "000"},
        {"0    000  184", true, "184"},
        {"0    191  184", true, "191"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.primeira);
        EXPECT_EQ(LayoutDJO({QString::fromLatin1(c.primeira)}, c.recuo), QString::fromLatin1(c.layout));
    }
}
