/*
 * Checks the table of access rights that PREENCHERACESSO returns as text lines, one list for each
 * module code, and the three readers that split a line into key, position and description. The
 * tests go from the outside in: which codes give a list, the form of the lines, then uniqueness,
 * order and the exact text of chosen lines. LinhasLidas turns a module's lines into records, so
 * the tests on positions do not split text themselves. Nothing is shared between the tests, and
 * they can run in any order.
 */
#include "CatalogoAcessos.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

struct TLinhaCatalogo
{
    QString chave;
    int posicao;
    QString descricao;
};

// Keeps the catalogue's own order, which the order test relies on. PosicaoDaLinha throws on a
// position that is not a number, so a malformed line ends the calling test instead of yielding a
// record with a made-up position.
QList<TLinhaCatalogo> LinhasLidas(const QString &modulo)
{
    QList<TLinhaCatalogo> linhas;
    for (const QString &linha : PREENCHERACESSO(modulo))
        linhas.append({ChaveDaLinha(linha), PosicaoDaLinha(linha), DescricaoDaLinha(linha)});
    return linhas;
}

} // namespace

TEST(CatalogoAcessos, ModuloPorCodigoSemDistinguirCaixa)
{
    const QStringList kolt = PREENCHERACESSO(QStringLiteral("KOLT"));
    const QStringList uvez = PREENCHERACESSO(QStringLiteral("UVEZ"));
    EXPECT_EQ(kolt.size(), 195);
    EXPECT_EQ(uvez.size(), 22);
    EXPECT_EQ(PREENCHERACESSO(QStringLiteral("kolt")), kolt);
    EXPECT_EQ(PREENCHERACESSO(QStringLiteral("Uvez")), uvez);
    // The combined list puts the UVEZ lines before the KOLT ones. QStringList compares element by
    // element, so the opposite order would fail even with the same 217 lines.
    EXPECT_EQ(PREENCHERACESSO(QStringLiteral("all")), uvez + kolt);
    EXPECT_EQ(PREENCHERACESSO(QStringLiteral("ALL")), uvez + kolt);

    // Near misses of the valid codes: a prefix, a trailing blank, an extra letter, the empty text.
    // Each must give an empty list, so a code is neither trimmed nor matched by its beginning;
    // only its case is ignored.
    for (const char *desconhecido : {"IPTU", "", "KOL", "KOLT ", "KOLTZ", "UVE"}) {
        SCOPED_TRACE(desconhecido);
        EXPECT_TRUE(PREENCHERACESSO(QString::fromUtf8(desconhecido)).isEmpty());
    }
}

// Each line is key;NNN;description with the module's prefix, three digits
// and a description that holds no separator a rights or name=value reader
// would trip on.
TEST(CatalogoAcessos, FormaDeCadaLinha)
{
    struct TCaso { const char *modulo; const char *prefixo; };
    for (const TCaso &caso : {TCaso{"KOLT", "KOLT_"}, TCaso{"UVEZ", "UVE_"}}) {
        SCOPED_TRACE(caso.modulo);
        // The placeholder takes the key prefix, which is not always the module code: UVEZ keys
        // begin with UVE_. The description may hold neither a semicolon nor an equals sign, so the
        // two semicolons matched before it are the only ones in the line.
        const QRegularExpression forma(
            QStringLiteral("^%1[A-Z0-9_]+;\\d{3};[^;=]+$").arg(QString::fromUtf8(caso.prefixo)));
        for (const QString &linha : PREENCHERACESSO(QString::fromUtf8(caso.modulo))) {
            SCOPED_TRACE(linha.toStdString());
            EXPECT_TRUE(forma.match(linha).hasMatch());
            EXPECT_LE(ChaveDaLinha(linha).size(), 20);
            EXPECT_LE(DescricaoDaLinha(linha).size(), 78);
            // Three digits would allow 000 to 999. A position is a 1-based place in a rights
            // string, so 0 is as wrong as 256.
            EXPECT_GE(PosicaoDaLinha(linha), 1);
            EXPECT_LE(PosicaoDaLinha(linha), 255);
        }
    }
}

// Positions are unique in each module; only two keys stand twice; the
// unused positions of this module are exactly the known gaps.
TEST(CatalogoAcessos, PosicoesUnicasEChavesDuplas)
{
    // Positions are appended in reading order, so the expected lists below also fix which line of
    // a doubled key comes first: 23 before 92, and 107 before 109.
    QMap<QString, QList<int>> posicoesDaChave;
    QSet<int> posicoes;
    for (const TLinhaCatalogo &linha : LinhasLidas(QStringLiteral("KOLT"))) {
        EXPECT_FALSE(posicoes.contains(linha.posicao)) << linha.posicao;
        posicoes.insert(linha.posicao);
        posicoesDaChave[linha.chave].append(linha.posicao);
    }

    QMap<QString, QList<int>> duplas;
    for (auto it = posicoesDaChave.cbegin(); it != posicoesDaChave.cend(); ++it)
        if (it.value().size() > 1)
            duplas.insert(it.key(), it.value());
    const QMap<QString, QList<int>> esperadas{{QStringLiteral("KOLT_GERE_PESSO"), {23, 92}},
                                               {QStringLiteral("KOLT_GERE_DESPE"), {107, 109}}};
    EXPECT_EQ(duplas, esperadas);

    // Builds the full set 1 to 202 and takes out the 7 gaps, which leaves 195 positions, the same
    // number as the KOLT lines. Comparing whole sets catches a position that went missing as well
    // as one that filled a gap.
    QSet<int> esperadasPosicoes;
    for (int p = 1; p <= 202; ++p)
        esperadasPosicoes.insert(p);
    for (int lacuna : {54, 58, 59, 91, 93, 94, 95})
        esperadasPosicoes.remove(lacuna);
    EXPECT_EQ(posicoes, esperadasPosicoes);

    QSet<int> administracao;
    QSet<QString> chavesAdministracao;
    for (const TLinhaCatalogo &linha : LinhasLidas(QStringLiteral("UVEZ"))) {
        EXPECT_FALSE(administracao.contains(linha.posicao)) << linha.posicao;
        // Unlike KOLT, this module allows no doubled key, and its positions start at 171. Numbers
        // may still coincide with KOLT's, since each module is checked for uniqueness by itself:
        // 171 stands in both.
        EXPECT_FALSE(chavesAdministracao.contains(linha.chave)) << linha.chave.toStdString();
        EXPECT_GE(linha.posicao, 171);
        administracao.insert(linha.posicao);
        chavesAdministracao.insert(linha.chave);
    }
}

// The catalogue keeps its own order: ascending positions, except that the
// line of 188 stands after that of 198.
TEST(CatalogoAcessos, OrdemDoCatalogo)
{
    const QList<TLinhaCatalogo> kolt = LinhasLidas(QStringLiteral("KOLT"));
    // Records each step down as a pair of the position before and the position after it. Exactly
    // one pair, 198 then 188, is accepted, so any other line out of place shows up in the failure
    // message with its neighbour.
    QList<QPair<int, int>> quebras;
    for (int i = 1; i < kolt.size(); ++i)
        if (kolt.at(i).posicao < kolt.at(i - 1).posicao)
            quebras.append({kolt.at(i - 1).posicao, kolt.at(i).posicao});
    EXPECT_EQ(quebras, (QList<QPair<int, int>>{{198, 188}}));
    EXPECT_EQ(kolt.first().posicao, 1);
    EXPECT_EQ(kolt.last().posicao, 202);

    const QList<TLinhaCatalogo> uvez = LinhasLidas(QStringLiteral("UVEZ"));
    for (int i = 1; i < uvez.size(); ++i)
        EXPECT_LT(uvez.at(i - 1).posicao, uvez.at(i).posicao);
}

// Lines whose text matters elsewhere: the supervisors, the doubled keys,
// descriptions with a leading blank, the longest one, accents.
TEST(CatalogoAcessos, LinhasComTextoExato)
{
    const QStringList kolt = PREENCHERACESSO(QStringLiteral("KOLT"));
    const QStringList uvez = PREENCHERACESSO(QStringLiteral("UVEZ"));
    // The texts are compared whole, so spelling, accents and the blank after the second semicolon
    // all count. Correcting a description in the catalogue means changing it here too.
    for (const char *linha : {
             "KOLT_GERE_PCONT;001;Plano de Contas: Gerenciar",
             "KOLT_GERE_PESSO;023;Cadastro de Pessoas: Gerenciar",
             "KOLT_GERE_PESSO;092;Alteração e Inclusão de Pessoas: Gerenciar",
             "KOLT_GERE_DESPE;107;Desmembrar o Processo de Execução: Gerenciar",
             "KOLT_GERE_DESPE;109;Desapensar Processo de Execução: Gerenciar",
             "KOLT_GERE_ACOTP;072;Cancelamentos de Acordos com Número Específico de Parcelas Vencidas: Gerenciar",
             "KOLT_GERE_NTFDIV;160; Notificação de Dívidas: Gerenciar",
             "KOLT_PESQ_NTFDIV;161; Notificação de Dívidas: Consultar",
             "KOLT_GERE_FIRESADIAT;171;Relatório de Resumo Anual de Dívida Atvia: Gerenciar",
             "KOLT_MONI_CONSUL;188;Monitor de Consultas",
             "KOLT_USERS_SUPER;200;Supervisor do Módulo KOLT 2000",
             "KOLT_GERE_REDAL;202;Reativar Dívidas Ativas em Lote: Gerenciar",
         }) {
        EXPECT_TRUE(kolt.contains(QString::fromUtf8(linha))) << linha;
    }
    // A missing line cannot slip through: indexOf gives -1 for it. Without the 188 line the left
    // side is -1 while the right is at least 0; without the 198 line the right side is 0, the
    // place of position 1.
    EXPECT_EQ(kolt.indexOf(QStringLiteral("KOLT_MONI_CONSUL;188;Monitor de Consultas")),
              kolt.indexOf(QStringLiteral("KOLT_GERE_FIXAJEL;198;Correção de erros de envio do Ajuizamento "
                                          "Eletrônico: Gerenciar")) + 1);
    EXPECT_EQ(uvez.first(), QStringLiteral("UVE_PESQU_AUDIT;171;Auditoria dos Sistemas: Consultar"));
    EXPECT_TRUE(uvez.contains(QStringLiteral("UVE_QELM_EXPLO;189;QELM Explorer")));
    EXPECT_EQ(uvez.last(), QStringLiteral("UVE_USERS_SUPER;201;Supervisor do Korvane"));
}

TEST(CatalogoAcessos, CamposDeUmaLinha)
{
    // The key is trimmed on both sides, but the description keeps its leading blank, as some
    // catalogue lines really begin with one.
    const QString linha = QStringLiteral("  KOLT_GERE_NTFDIV ;160; Notificação de Dívidas: Gerenciar");
    EXPECT_EQ(ChaveDaLinha(linha), QStringLiteral("KOLT_GERE_NTFDIV"));
    EXPECT_EQ(PosicaoDaLinha(linha), 160);
    EXPECT_EQ(DescricaoDaLinha(linha), QStringLiteral(" Notificação de Dívidas: Gerenciar"));

    // Covers a position with a letter among its digits and a line with no position field at all.
    // Both throw instead of reading as 0 or 1.
    EXPECT_THROW(PosicaoDaLinha(QStringLiteral("KOLT_X;1A2;Texto")), EErroConversao);
    EXPECT_THROW(PosicaoDaLinha(QStringLiteral("KOLT_X")), EErroConversao);
}
