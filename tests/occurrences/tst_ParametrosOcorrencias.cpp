#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "ListaOcorrencias.h"
#include "Ocorrencia.h"
#include "ParametrosOcorrencias.h"
#include "TiposOcorrencias.h"

#include <gtest/gtest.h>

namespace {

using ParametrosOcorrencias = TesteBanco;

// ZEQEPROT of the protocol module, as the clerk leaves it, seen alike by
// every reader: the process check of the list (and of the process dialog,
// through the same ConferenciaProtocolo), the protocol subjects tab and the
// occurrence's own check.
TEST_P(ParametrosOcorrencias, ProtocoloVistoIgualPorTodosOsLeitores)
{
    struct TCaso {
        const char *Valor;   // nullptr: no row
        bool Conferencia;
        bool Assuntos;
        bool Recusa;         // the occurrence's check refuses
        bool Pergunta;       // the occurrence's check asks
    };
    const TCaso casos[] = {
        {nullptr, false, true, false, true},
        {"0", true, true, true, false},
        {"1", false, false, false, false},
        {"2", true, true, false, true},
        // A value typed with a blank is the same choice for every reader.
        {"1 ", false, false, false, false},
        {" 0", true, true, true, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Valor ? caso.Valor : "sem parâmetro");
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"));
        if (caso.Valor) {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                      "DECIMAIS, VALOR) values ('VASK', 'ZEQEPROT', '', 'C', 2, 0, :V)"));
            c.Vincular(QStringLiteral("V"), QString::fromLatin1(caso.Valor));
            c.Executar();
        }

        const TParametrosOcorrencias parametros = TParametrosOcorrencias::Ler();
        EXPECT_EQ(parametros.ProtocoloDeclarado, caso.Valor != nullptr);
        EXPECT_EQ(parametros.ConferenciaProtocolo(), caso.Conferencia);
        EXPECT_EQ(ConferenciaProcessoLigada(), caso.Conferencia);
        EXPECT_EQ(AssuntosProtocoloDisponiveis(), caso.Assuntos);

        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(true);
        TOcorrencia ocorrencia;
        EXPECT_EQ(ocorrencia.VerificarAssunto(QStringLiteral("9/2020"), 1), !caso.Recusa);
        EXPECT_EQ(dialogos.mensagens.size(), caso.Recusa ? 1 : 0);
        EXPECT_EQ(dialogos.perguntas.size(), caso.Pergunta ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, ParametrosOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
