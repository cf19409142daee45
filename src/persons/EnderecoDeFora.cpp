/*
 * Saves an address of another municipality, or brings an inactive one back. The path is fixed:
 * check the typed texts, look for the same city, district and name, then refuse, ask and update,
 * or insert. Refusals leave as exceptions before anything is written, and a declined question
 * returns a result that is not accepted.
 */
#include "EnderecoDeFora.h"

#include "Banco.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "Enderecos.h"
#include "Excecoes.h"

#include <QPair>

namespace {

QString endfor_Parametro(const QString &conexao, const QString &nome)
{
    // Gives the placeholder's text for the statement; the typed value is not in it and is bound by
    // name afterwards.
    return TDialeto::DaConexao(conexao).TextoVinculado(QLatin1Char(':') + nome, 255);
}

[[noreturn]] void endfor_Recusar(const QString &texto)
{
    throw ERecusa(QStringLiteral("Atenção"), texto);
}

// E000 and E010 of the address with that city, district and name; E000 0
// when there is none.
QPair<int, QString> endfor_Existente(const QString &conexao, const TNovoEnderecoDeFora &endereco)
{
    TConsulta consulta(conexao);
    // An active row sorts first, so it decides when inactive twins exist: rows 900 with 'N' and
    // 950 with 'S' give 950, and the address is refused as registered.
    consulta.Preparar(QStringLiteral(
        "select E.E000, E.E010 from DRYX_ENDERECOS E\n"
        "where (E.E007 = %1) and (E.E006 = %2) and (E.E003 = %3)\n"
        "order by case when E.E010 = 'S' then 0 else 1 end, E.E000")
                          .arg(endfor_Parametro(conexao, QStringLiteral("CIDADE")),
                               endfor_Parametro(conexao, QStringLiteral("BAIRRO")),
                               endfor_Parametro(conexao, QStringLiteral("NOME"))));
    consulta.Vincular(QStringLiteral("CIDADE"), endereco.Cidade);
    consulta.Vincular(QStringLiteral("BAIRRO"), endereco.Bairro);
    consulta.Vincular(QStringLiteral("NOME"), endereco.Nome);
    consulta.Executar();
    if (!consulta.Proximo())
        return {0, QString()};
    return {consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()};
}

} // namespace

TInclusaoEnderecoDeFora IncluirEnderecoDeFora(const QString &conexao, const TNovoEnderecoDeFora &endereco)
{
    TInclusaoEnderecoDeFora resultado;
    // endfor_Recusar does not return, so past these two checks the name and the district have
    // visible text.
    if (endereco.Nome.trimmed().isEmpty()) {
        endfor_Recusar(QStringLiteral("Nome do Logradrouro não pode estar vazio"));
    }
    if (endereco.Bairro.trimmed().isEmpty()) {
        endfor_Recusar(QStringLiteral("Bairro não pode estar vazio"));
    }

    const auto [codigo, ativo] = endfor_Existente(conexao, endereco);
    // Whatever is not "N" counts as active, a null or blank E010 included.
    if (codigo != 0 && ativo != QStringLiteral("N")) {
        endfor_Recusar(QStringLiteral("Logradouro já cadastrado"));
    }
    if (codigo != 0) {
        // Declining leaves Aceita false and the row as it was, so the dialog stays open.
        if (!Dialogos().Pergunta(QStringLiteral("Logradouro Ativar"),
                                 QStringLiteral("Logradouro Inativo, deseja ativar o logradouro para utilizar?")))
            return resultado;
        TConsulta ativacao(conexao);
        ativacao.Preparar(QStringLiteral("update DRYX_ENDERECOS set E010 = 'S' where E000 = :CODIGO"));
        ativacao.Vincular(QStringLiteral("CODIGO"), codigo);
        ativacao.ExecutarUmaLinha();
        // Codigo stays 0 here, which tells the caller that an old row was reactivated.
        resultado.Aceita = true;
        return resultado;
    }

    // Asked for after the last refusal and question, so an address that is turned down requests no
    // code.
    resultado.Codigo = ProximoCodigoEnderecoDeFora(conexao);
    TConsulta insercao(conexao);
    insercao.Preparar(QStringLiteral(
        "insert into DRYX_ENDERECOS (E000, E001, E002, E003, E006, E007, E010)\n"
        "values (:CODIGO, :PREFIXO, :TITULO, :NOME, :BAIRRO, :CIDADE, 'S')"));
    insercao.Vincular(QStringLiteral("CODIGO"), resultado.Codigo);
    // An empty prefix or title is bound as null, so the column holds no key instead of an empty
    // one.
    insercao.Vincular(QStringLiteral("PREFIXO"), endereco.Prefixo.isEmpty() ? QVariant() : QVariant(endereco.Prefixo));
    insercao.Vincular(QStringLiteral("TITULO"), endereco.Titulo.isEmpty() ? QVariant() : QVariant(endereco.Titulo));
    insercao.Vincular(QStringLiteral("NOME"), endereco.Nome);
    insercao.Vincular(QStringLiteral("BAIRRO"), endereco.Bairro);
    insercao.Vincular(QStringLiteral("CIDADE"), endereco.Cidade);
    insercao.Executar();
    resultado.Aceita = true;
    return resultado;
}
