#include "AmbienteTeste.h"
#include "ConfiguracaoImpressaoGrade.h"
#include "DialogosTeste.h"
#include "TextoFonte.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

class ConfiguracaoImpressao : public testing::Test
{
protected:
    void SetUp() override
    {
        FPasta = PastaTemporariaTeste(QStringLiteral("printgrid"));
        ASSERT_TRUE(FPasta->isValid());
        FArquivo = FPasta->filePath(QStringLiteral("PrintGrid.xml"));

        FOpcoes.Colunas = {{QStringLiteral("Código"), true, 0},
                           {QStringLiteral("Valor Total"), true, 1},
                           {QStringLiteral("Observação"), false, 2}};
        FOpcoes.Fonte = QFont(QFontDatabase::families().value(0), 10);
    }

    QByteArray Conteudo() const
    {
        QFile f(FArquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void Gravar(const QByteArray &bytes) const
    {
        QFile f(FArquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList Resumo() const
    {
        QStringList linhas;
        for (const TConfiguracaoImpressao &c : LerConfiguracoesImpressao(FArquivo))
            linhas.append(QStringLiteral("%1 %2 %3").arg(c.ID).arg(c.Grid, c.Nome));
        return linhas;
    }

    std::unique_ptr<QTemporaryDir> FPasta;
    QString FArquivo;
    TOpcoesImpressaoGrade FOpcoes;
    TDialogosTeste FDialogos;
};

// Columns are kept as "text=state" entries with blanks written "##"; on
// loading, each item whose text matches takes the entry's state, other items
// and stray entries are left alone.
TEST_F(ConfiguracaoImpressao, ColunasComoTextoEDeVolta)
{
    EXPECT_EQ(TextoColunas(FOpcoes.Colunas), QStringLiteral("Código=-1,Valor##Total=-1,Observação=0"));

    QList<TItemColuna> itens = {{QStringLiteral("Valor Total"), false, 0},
                                {QStringLiteral("Observação"), true, 1},
                                {QStringLiteral("Data de Emissão"), true, 2}};
    AplicarTextoColunas(QStringLiteral("Valor##Total=-1,Observação=0,Sumiu=-1,Torto=x,semigual"), itens);
    EXPECT_TRUE(itens.at(0).Marcado);
    EXPECT_FALSE(itens.at(1).Marcado);
    EXPECT_TRUE(itens.at(2).Marcado);   // no entry: keeps its state
}

// Save appends, "save as" overwrites the picked one, delete numbers every
// configuration of every grid again, load applies the picked one.
TEST_F(ConfiguracaoImpressao, SalvarSobrescreverApagarECarregar)
{
    TConfiguracoesImpressaoGrade gradeA(QStringLiteral("F_Dividas__grdDividas"), FArquivo);
    TConfiguracoesImpressaoGrade gradeB(QStringLiteral("F_Pessoas__grdPessoas"), FArquivo);

    FDialogos.textos << QStringLiteral("Retrato") << QStringLiteral("Outra") << QStringLiteral("Larga");
    ASSERT_TRUE(gradeA.Salvar(FOpcoes));
    ASSERT_TRUE(gradeB.Salvar(FOpcoes));
    TOpcoesImpressaoGrade larga = FOpcoes;
    larga.Paisagem = true;
    larga.Largura = TLarguraColunas::Padrao;
    larga.AjustarLinhas = false;
    ASSERT_TRUE(gradeA.Salvar(larga));
    EXPECT_EQ(Resumo(), (QStringList{QStringLiteral("1 F_Dividas__grdDividas Retrato"),
                                     QStringLiteral("2 F_Pessoas__grdPessoas Outra"),
                                     QStringLiteral("3 F_Dividas__grdDividas Larga")}));
    const QByteArray xml = Conteudo();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    EXPECT_TRUE(xml.contains("<FIELD attrname=\"COLUNAS\" fieldtype=\"string\" WIDTH=\"10000\"/>"));
    EXPECT_TRUE(xml.contains("COLUNAS=\"Código=-1,Valor##Total=-1,Observação=0\""));
    EXPECT_TRUE(xml.contains("EXPANDIR=\"TRUE\" AJUSTELINHA=\"FALSE\" LARGURA=\"1\""));

    // "Salvar como" over "Larga" (the second of this grid), renamed.
    FDialogos.escolhas << 1;
    FDialogos.textos << QStringLiteral("Larga sem observação");
    TOpcoesImpressaoGrade semObservacao = larga;
    semObservacao.Colunas[2].Marcado = false;
    semObservacao.Colunas[0].Marcado = false;
    ASSERT_TRUE(gradeA.SalvarComo(semObservacao));
    EXPECT_EQ(Resumo().value(2), QStringLiteral("3 F_Dividas__grdDividas Larga sem observação"));
    EXPECT_EQ(gradeA.DaGrade().value(1).Colunas, QStringLiteral("Código=0,Valor##Total=-1,Observação=0"));

    // Deleting the first of three: the rest are 1 and 2, the other grid's too.
    FDialogos.escolhas << 0;
    ASSERT_TRUE(gradeA.Apagar());
    EXPECT_EQ(Resumo(), (QStringList{QStringLiteral("1 F_Pessoas__grdPessoas Outra"),
                                     QStringLiteral("2 F_Dividas__grdDividas Larga sem observação")}));

    // Loading sets the columns by their texts and every other choice.
    FDialogos.escolhas << 0;
    TOpcoesImpressaoGrade carregadas = FOpcoes;
    ASSERT_TRUE(gradeA.Carregar(carregadas));
    EXPECT_FALSE(carregadas.Colunas.at(0).Marcado);
    EXPECT_TRUE(carregadas.Colunas.at(1).Marcado);
    EXPECT_TRUE(carregadas.Paisagem);
    EXPECT_FALSE(carregadas.AjustarLinhas);
    EXPECT_EQ(carregadas.Largura, TLarguraColunas::Padrao);
    EXPECT_EQ(carregadas.Fonte.family(), FOpcoes.Fonte.family());

    // Cancelling the name or the choice changes nothing.
    const QByteArray antes = Conteudo();
    EXPECT_FALSE(gradeA.Salvar(FOpcoes));
    EXPECT_FALSE(gradeA.Apagar());
    EXPECT_EQ(Conteudo(), antes);
}

// Numbers stay unique across grids after a deletion: a new configuration
// gets the next number after the highest, never one already in the file.
TEST_F(ConfiguracaoImpressao, NumeroNovoNuncaRepeteOutro)
{
    TConfiguracoesImpressaoGrade gradeA(QStringLiteral("F_A__grd"), FArquivo);
    TConfiguracoesImpressaoGrade gradeB(QStringLiteral("F_B__grd"), FArquivo);
    FDialogos.textos << QStringLiteral("a1") << QStringLiteral("a2") << QStringLiteral("b1");
    gradeA.Salvar(FOpcoes);
    gradeA.Salvar(FOpcoes);
    gradeB.Salvar(FOpcoes);
    FDialogos.escolhas << 0;
    gradeA.Apagar();   // a2 = 1, b1 = 2
    FDialogos.textos << QStringLiteral("b2");
    gradeB.Salvar(FOpcoes);

    QSet<int> numeros;
    for (const TConfiguracaoImpressao &c : LerConfiguracoesImpressao(FArquivo))
        numeros.insert(c.ID);
    EXPECT_EQ(numeros, (QSet<int>{1, 2, 3}));
}

// A damaged file is reported before anything is asked or written, and is
// left as it was; a missing file is an empty list that "Salvar" creates.
TEST_F(ConfiguracaoImpressao, ArquivoDanificadoEhInformadoENaoSobrescrito)
{
    TConfiguracoesImpressaoGrade grade(QStringLiteral("F_A__grd"), FArquivo);
    EXPECT_TRUE(grade.DaGrade().isEmpty());
    FDialogos.textos << QStringLiteral("Primeira");
    EXPECT_TRUE(grade.SalvarComo(FOpcoes));   // none yet: saves a new one
    EXPECT_EQ(Resumo(), QStringList{QStringLiteral("1 F_A__grd Primeira")});

    for (const QByteArray &danificado : {QByteArray("<DATAPACKET><ROWDATA><ROW ID=\"1\" GRID=\"F_A"),
                                         QByteArray("<html><body/></html>"), QByteArray("\x00\x01lixo", 6)}) {
        SCOPED_TRACE(danificado.toStdString());
        Gravar(danificado);
        FDialogos.textos.clear();
        FDialogos.textos << QStringLiteral("Nova");
        try {
            grade.Salvar(FOpcoes);
            ADD_FAILURE() << "no error";
        } catch (const EConfiguracaoImpressao &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(FArquivo)) << erro.what();
        }
        EXPECT_EQ(FDialogos.textos.size(), 1);   // the name was never asked
        EXPECT_EQ(Conteudo(), danificado);
        TOpcoesImpressaoGrade opcoes = FOpcoes;
        EXPECT_THROW(grade.Carregar(opcoes), EConfiguracaoImpressao);
    }
}

// Fonts as text: family, size, the four styles and the colour; an unknown
// family gives the application's font; a size that is not a number keeps
// the current size.
TEST(TextoFonte, FonteComoTextoEDeVolta)
{
    const QString familia = QFontDatabase::families().value(0);
    ASSERT_FALSE(familia.isEmpty());
    QFont fonte(familia, 11);
    fonte.setBold(true);
    fonte.setUnderline(true);
    const QString texto = FontToStr(fonte, QColor(0, 0, 128));
    EXPECT_EQ(texto, familia + QStringLiteral(";11;1;0;1;0;clNavy"));

    QColor cor;
    const QFont lida = StrToFont(texto, QFont(), &cor);
    EXPECT_EQ(lida.family(), familia);
    EXPECT_EQ(lida.pointSize(), 11);
    EXPECT_TRUE(lida.bold());
    EXPECT_FALSE(lida.italic());
    EXPECT_TRUE(lida.underline());
    EXPECT_EQ(cor, QColor(0, 0, 128));

    EXPECT_EQ(FontToStr(QFont(familia, 9), QColor(0x40, 0x80, 0xFF)), familia + QStringLiteral(";9;0;0;0;0;$00FF8040"));
    StrToFont(familia + QStringLiteral(";9;0;0;0;0;$00FF8040"), QFont(), &cor);
    EXPECT_EQ(cor, QColor(0x40, 0x80, 0xFF));

    EXPECT_EQ(StrToFont(familia + QStringLiteral(";grande;0;1;0;1;clRed"), QFont(familia, 14)).pointSize(), 14);
    cor = QColor(Qt::green);
    EXPECT_EQ(StrToFont(QStringLiteral("Fonte Que Nao Existe;30;1;1;1;1;clRed"), QFont(), &cor), QGuiApplication::font());
    EXPECT_EQ(cor, QColor(Qt::green));
}
