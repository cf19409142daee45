/*
 * Keeps the two signature rows of family 0 in KOLT_ASSINANTES and lists the persons who can fill
 * them. Gravar calls Ler first to learn which rows exist and whom they hold, then hands that state
 * to GravarAssinatura, which inserts or updates one row per signature. DoPreAjuizamento joins the
 * stored rows to the persons for printing.
 */
#include "Assinantes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesDatas.h"

#include <QDateTime>
#include <QVariant>

namespace assinantes {

void GravarAssinatura(int ordem, int assinante, bool existe, int anterior)
{
    // Zero or less becomes a null typed as integer; Ler reads that null back as 0.
    const QVariant valor = assinante > 0 ? QVariant(assinante) : QVariant(QMetaType(QMetaType::Int));
    if (!existe) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_ASSINANTES (ID_ASSINANTE, VINCULO, ORDEM) values (:ID, 0, :ORDEM)"),
                    {{QStringLiteral("ID"), valor}, {QStringLiteral("ORDEM"), ordem}});
        return;
    }
    // Only the row of this order: the other order may hold the same person.
    const QString anteriorSQL = anterior > 0 ? QStringLiteral("ID_ASSINANTE = :ANTERIOR") : QStringLiteral("ID_ASSINANTE is null");
    // The former signer is part of the condition, tested with "is null" when there was none
    // because equality with null matches no row. Changing order 1 from person 7 to 9 touches only
    // the row still holding 7.
    TValoresSQL valores{{QStringLiteral("ID"), valor}, {QStringLiteral("ORDEM"), ordem}};
    if (anterior > 0)
        valores.append({QStringLiteral("ANTERIOR"), anterior});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_ASSINANTES set ID_ASSINANTE = :ID where VINCULO = 0 and ORDEM = :ORDEM and %1")
                    .arg(anteriorSQL),
                valores);
}

} // namespace assinantes

QList<TResponsavel> TAssinantes::ResponsaveisVigentes()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select a.codigo_responsavel, a.nome from uve_responsaveis a "
                                     "where a.vigencia >= :vigencia order by a.nome"));
    // Midnight keeps a person whose term ends today in the list.
    consulta.Vincular(QStringLiteral("vigencia"), QDateTime(ServerNow().date(), QTime(0, 0)));
    consulta.Executar();
    QList<TResponsavel> lista;
    while (consulta.Proximo())
        lista.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString()});
    return lista;
}

TAssinantes::TEscolha TAssinantes::Ler()
{
    TEscolha escolha;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_ASSINANTE, VINCULO, ORDEM from KOLT_ASSINANTES order by VINCULO, ORDEM"));
    consulta.Executar();
    while (consulta.Proximo()) {
        if (consulta.Valor(1).toInt() != 0)
            continue;
        const int ordem = consulta.Valor(2).toInt();
        if (ordem == 1) {
            // A null signer reads as 0, so the flag below is what tells an empty row from a
            // missing one.
            escolha.Primeiro = consulta.Valor(0).toInt();
            escolha.TemPrimeiro = true;
        } else if (ordem == 2) {
            escolha.Segundo = consulta.Valor(0).toInt();
            escolha.TemSegundo = true;
        }
    }
    return escolha;
}

void TAssinantes::Gravar(int primeiro, int segundo)
{
    const TEscolha atual = Ler();
    TTransacao transacao(AliasPadrao);
    assinantes::GravarAssinatura(1, primeiro, atual.TemPrimeiro, atual.Primeiro);
    assinantes::GravarAssinatura(2, segundo, atual.TemSegundo, atual.Segundo);
    // Reached only after both writes, so a failure in the second does not confirm the first.
    transacao.Confirmar();
}

QList<TAssinante> TAssinantes::DoPreAjuizamento()
{
    TConsulta consulta(AliasPadrao);
    // The left join keeps a signature without a signer, with its person columns null.
    consulta.Preparar(QStringLiteral("select a.ordem, r.nome, r.documento, r.cargo from kolt_assinantes a "
                                     "left join uve_responsaveis r on (r.codigo_responsavel = a.id_assinante) "
                                     "where a.vinculo = 0 order by a.ordem"));
    consulta.Executar();
    QList<TAssinante> lista;
    while (consulta.Proximo())
        lista.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                      consulta.Valor(3).toString()});
    return lista;
}
