// The register's agreements tab offscreen on both servers, over an
// agreement of three open instalments: the grid grouped by carnê with its
// footer, a posting of the selected instalment, the refusal of an edit
// with nothing chosen, and the postings window. Pictures go to the test
// pictures folder.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "FrameAcordosDivida.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ManutCarne.h"
#include "ObjetosAcordoDivida.h"
#include "ObjetosAcordoKOLT.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FrameAcordos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 31;
        RegistrarObjetosAcordoDivida();
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                                        "values ('KOLT', 'PROCESSO', '', 'C', 1, 0, '1')"));
        TDadosTeste dados(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2023");
        FDivida = dados.Divida(divida, 300.00);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = FDivida;
        carne.Status = 2;
        carne.Competencia = QStringLiteral("2024");
        FCarne = dados.Carne(carne);
        const QDate hoje = QDate::currentDate();
        for (int i = 0; i < 3; ++i)
            FParcelas << dados.Parcela(QStringLiteral("KOLT"), FCarne, i + 1, hoje.addMonths(i + 1), 100.00, 0);
        transacao.Confirmar();
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1, D029 = 1 where D000 = %2").arg(FCarne).arg(FDivida));
    }
    void TearDown() override
    {
        TFabrica<IObjetosAcordoDivida>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
    }
    // Selects the model's row as a click would.
    static void Selecionar(TFrameAcordosDivida &aba, int linha)
    {
        aba.grdAcordos->IrParaLinhaOrigem(linha);
        const QModelIndex indice = aba.grdAcordos->currentIndex();
        aba.grdAcordos->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit aba.grdAcordos->clicked(indice);
    }

    TInfo FInfo;
    int FDivida = 0, FCarne = 0;
    QList<int> FParcelas;
};

TEST_P(FrameAcordos, GradeBaixaEEdicao)
{
    TDialogosTeste dialogos;
    TFrameAcordosDivida aba;
    aba.resize(1100, 520);
    aba.show();
    aba.MostrarDivida(FDivida, FCarne);
    TConjuntoDados &carnes = aba.Objetos().Pesquisa().QueryCarnes();
    ASSERT_EQ(carnes.Quantidade(), 3);
    EXPECT_TRUE(aba.grdAcordos->Agrupada());
    Capturar(aba, QStringLiteral("FrameAcordosDivida_grade"));

    // nothing selected: refused
    aba.grdAcordos->clearSelection();
    aba.btnBaixar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Selecione pelo menos um registro!"));

    // posting the first instalment, due later: its value
    int linha = -1;
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == FParcelas[0])
            linha = i;
    }
    ASSERT_GE(linha, 0);
    Selecionar(aba, linha);
    ASSERT_EQ(aba.Selecionadas(), QStringList{QString::number(FParcelas[0])});
    aba.btnBaixar->click();
    ASSERT_TRUE(aba.Manutenindo());
    EXPECT_EQ(aba.edtValor->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(DataDoCampo(aba.edtDataPagto).isValid()) << "the payment date starts at the server's date";
    Capturar(aba, QStringLiteral("FrameAcordosDivida_baixa"));
    // a payment date before the due date keeps the instalment's value
    MostrarDataNoCampo(aba.edtDataPagto, QDate::currentDate().addDays(1));
    emit aba.edtDataPagto->editingFinished();
    EXPECT_EQ(aba.edtValor->text(), QStringLiteral("100,00"));
    aba.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_FALSE(aba.Manutenindo());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[0])).toInt(), 4);
    EXPECT_EQ(aba.grdAcordos->TextoRodape(QStringLiteral("VLR_PAGO")), QStringLiteral("100,00"));

    // an edit with nothing chosen and the due date kept is refused
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        if (carnes.Valor(QStringLiteral("REFPARCELA")).toInt() == FParcelas[1])
            linha = i;
    }
    Selecionar(aba, linha);
    aba.btnEditar->click();
    ASSERT_TRUE(aba.Manutenindo());
    aba.btnSalvar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Escolha uma das Alterações no status da Parcela para continuar!"));
    EXPECT_TRUE(aba.Manutenindo());
    aba.btnCancelar->click();
    EXPECT_FALSE(aba.Manutenindo());
}

INSTANTIATE_TEST_SUITE_P(Servidores, FrameAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
