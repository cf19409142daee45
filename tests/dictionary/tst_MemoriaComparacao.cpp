// The comparison of a versioned record's versions over a real table: what
// each save changed, the yes-no and money simplifications, the versions a
// bulk update or a deletion left out, and the colours of the window.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Info.h"
#include "MemoriaComparacao.h"
#include "ValoresTeste.h"
#include "frmMemoriaComparacao.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>

class MemoriaComparacao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        CriarUsuarioTeste(82, QStringLiteral("Rita Souza"));
        Banco().Executar(QStringLiteral("create table VERSOES (REFERENCIAL integer not null primary key, "
                                        "ID_PRINCIPAL integer, REF_ORIGEM integer, ATIVO integer, ID_USUARIO integer, "
                                        "DT_ALTERACAO timestamp, NOME varchar(40), VALOR double precision)"));
        for (const char *linha : {"'NOME', 'Nome', 'C', 40, 0", "'VALOR', 'Valor Devido', 'N', 15, 2"})
            Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, "
                                            "TIPO, TAMANHO, DECIMAIS, TIPO_DADO, ORDEM_GRID) values ('VERSOES', %1, 0, 1)")
                                 .arg(QLatin1String(linha)));
    }

    // A version of record 10 under parent 5; a superseded one carries the
    // user and the day of the save that replaced it.
    void Versao(int referencial, int ativo, const QString &nome, const QString &valor, bool atual = false)
    {
        Banco().Executar(QStringLiteral("insert into VERSOES values (%1, 10, 5, %2, %3, %4, %5, %6)")
                             .arg(referencial)
                             .arg(ativo)
                             .arg(atual ? QStringLiteral("null") : QStringLiteral("82"),
                                  atual ? QStringLiteral("null") : QStringLiteral("'2024-03-0%1 10:00:00'").arg(referencial),
                                  nome.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(nome), valor));
    }

    QList<TLinhaComparacao> Comparar()
    {
        TComparacaoVersoes comparacao;
        comparacao.Carregar(QStringLiteral("VERSOES"), 5, 10);
        return comparacao.Comparar();
    }

    TDialogosTeste dialogos;
};

TEST_P(MemoriaComparacao, VersaoUnicaNaoListaNada)
{
    Versao(1, 1, QStringLiteral("ANA"), QStringLiteral("10"), true);
    EXPECT_TRUE(Comparar().isEmpty());
    EXPECT_TRUE(TComparacaoVersoes::TabelaVersionada(QStringLiteral("VERSOES")));
    EXPECT_FALSE(TComparacaoVersoes::TabelaVersionada(QStringLiteral("UVE_USUARIOS")));
}

// Each pair of consecutive versions lists the fields its save changed, in
// words; versions a bulk update (2) or a deletion (3) left are skipped, so
// their neighbours are compared with each other.
TEST_P(MemoriaComparacao, ParesConsecutivosSimplificados)
{
    Versao(1, 1, QStringLiteral("ANA"), QStringLiteral("1234.5"));
    Versao(2, 0, QStringLiteral("ANA"), QStringLiteral("1234.5"));
    Versao(3, 2, QStringLiteral("ZZZ"), QStringLiteral("1"));
    Versao(4, 3, QStringLiteral("YYY"), QStringLiteral("2"));
    Versao(5, 0, QStringLiteral(" ANA"), QStringLiteral("7"));
    Versao(6, 0, QString(), QStringLiteral("7"), true);
    const QList<TLinhaComparacao> linhas = Comparar();
    struct Esperada {
        int versao;
        const char *nome, *descricao, *anterior, *atual;
    };
    const Esperada esperadas[] = {
        {1, "Ativ", "Ativo", "Sim", "Não"},
        {2, "NOME", "Nome", "ANA", "ANA"},
        {2, "VALO", "Valor Devido", "1.234,50", "7,00"},
        {3, "NOME", "Nome", "ANA", ""},
    };
    ASSERT_EQ(linhas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas.at(i).Versao, esperadas[i].versao);
        EXPECT_EQ(linhas.at(i).NomeCampo, QString::fromUtf8(esperadas[i].nome));
        EXPECT_EQ(linhas.at(i).DescricaoCampo, QString::fromUtf8(esperadas[i].descricao));
        EXPECT_EQ(linhas.at(i).ValorAnterior, QString::fromUtf8(esperadas[i].anterior));
        EXPECT_EQ(linhas.at(i).ValorAtual, QString::fromUtf8(esperadas[i].atual));
    }
    EXPECT_EQ(linhas.at(0).DescricaoVersao, QStringLiteral("1 - Rita Souza - 01/03/2024"));
    EXPECT_EQ(linhas.at(0).DataAlteracao, QDate(2024, 3, 1));
}

// The colours: an addition, a change and a deletion each in its own, a
// value that looks the same on white; an unticked kind paints white.
TEST_P(MemoriaComparacao, JanelaPintaPorTipoDeMudanca)
{
    ASSERT_TRUE(qobject_cast<QApplication *>(QCoreApplication::instance()));
    Versao(1, 1, QStringLiteral("ANA"), QStringLiteral("null"));
    Versao(2, 1, QStringLiteral(" ANA"), QStringLiteral("5"));
    Versao(3, 1, QString(), QStringLiteral("6"), true);
    TfrmMemoriaComparacao janela;
    janela.Carregar(QStringLiteral("VERSOES"), 5, 10);
    janela.show();
    const QColor branco(Qt::white), adicao(208, 240, 206), alteracao(253, 254, 211), exclusao(255, 191, 191);
    struct Esperada {
        const char *descricao;
        QColor anterior, atual;
    };
    // Pair 1: the value added, the name with a blank; pair 2: the value
    // changed, the name removed.
    const Esperada esperadas[] = {{"Nome", branco, branco},
                                  {"Valor Devido", branco, adicao},
                                  {"Nome", exclusao, branco},
                                  {"Valor Devido", alteracao, alteracao}};
    ASSERT_EQ(janela.Linhas().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(janela.Linhas().at(i).DescricaoCampo, QString::fromUtf8(esperadas[i].descricao));
        EXPECT_EQ(janela.CorCelula(i, true), esperadas[i].anterior);
        EXPECT_EQ(janela.CorCelula(i, false), esperadas[i].atual);
    }
    // The list paints its cells the same way, grouped by version.
    auto *modelo = qobject_cast<QStandardItemModel *>(janela.tvLista->model());
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->item(1)->text(), QStringLiteral("2 - Rita Souza - 02/03/2024"));
    EXPECT_EQ(modelo->item(1)->child(0, 2)->background().color(), exclusao);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmMemoriaComparacao_lista.png")));

    janela.ckAlteracoes->setChecked(false);
    EXPECT_EQ(modelo->item(1)->child(1, 2)->background().color(), branco);
    EXPECT_EQ(modelo->item(0)->child(1, 3)->background().color(), adicao) << "as adições ficam";
    janela.rbFichario->setChecked(true);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmMemoriaComparacao_fichario.png")));

    // A table that keeps no versions opens nothing.
    TfrmMemoriaComparacao::ConsultarMemoria(QStringLiteral("UVE_USUARIOS"), 5, 10, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servidores, MemoriaComparacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// An amount of the memory shows as every amount does: rounded by RoundDec.
TEST(MemoriaComparacaoValores, ValorArredondado)
{
    for (const TValorExibido &c : ValoresExibidos()) {
        SCOPED_TRACE(c.Nome);
        const QString guardado = QString::number(c.Valor, 'g', 17).replace(u'.', u',');
        EXPECT_EQ(TComparacaoVersoes::Simplificar(guardado, 8), QString::fromUtf8(c.DuasCasas));
    }
}
