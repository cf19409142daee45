/*
 * Reads one person's identification, contact data and main address, trimmed and ready to print.
 * LerResponsavelAcordo runs the query and sends the document through DocumentoMascarado; the
 * document and the CEP both get their punctuation from Mascara.
 */
#include "ResponsavelAcordo.h"

#include "BancoSQL.h"
#include "Banco.h"

#include <QList>
#include <QVariant>

namespace responsavelAcordo {

// Puts separadores[i] after piece i: "12345678901" with sizes 3, 3, 3, 2 and "..-" gives
// "123.456.789-01". Text beyond the sum of the sizes is dropped, so callers check the length
// first.
QString Mascara(const QString &texto, const QString &separadores, const QList<int> &tamanhos)
{
    QString saida;
    int posicao = 0;
    for (int i = 0; i < tamanhos.size(); ++i) {
        saida += texto.mid(posicao, tamanhos[i]);
        posicao += tamanhos[i];
        if (i < separadores.size())
            saida += separadores[i];
    }
    return saida;
}

} // namespace responsavelAcordo

QString DocumentoMascarado(const QString &documento)
{
    using responsavelAcordo::Mascara;
    const QString doc = documento.trimmed();
    if (doc.size() == 11)
        return Mascara(doc, QStringLiteral("..-"), {3, 3, 3, 2});
    if (doc.size() == 14)
        return Mascara(doc, QStringLiteral("../-"), {2, 3, 3, 4, 2});
    // Any other length comes back trimmed but without punctuation.
    return doc;
}

TResponsavelAcordo LerResponsavelAcordo(int pessoa)
{
    TResponsavelAcordo r;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select P.NOME_RAZAO, F.CPF, J.CNPJ, F.RG_NUMERO, EP.DS_LOGRADOURO, EP.NR_ENDERECO, EP.BAIRRO, MP.DS_MUNICIPIO, SP.UF, "
        "EP.CEP, P.FONE1, P.EMAIL from ROJ_PESSOA P "
        "left join ROJ_PESSOA_FISICA F on F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA "
        "left join ROJ_PESSOA_JURIDICA J on J.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA "
        "left join ROJ_ENDERECO EP on EP.ID_PESSOA = P.ID_PESSOA and EP.PRINCIPAL = 1 "
        "left join ROJ_MUNICIPIO MP on MP.ID_MUNICIPIO = EP.ID_MUNICIPIO "
        "left join ROJ_ESTADO SP on SP.ID_ESTADO = MP.ID_ESTADO "
        "where P.ID_PESSOA = :PESSOA"));
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Executar();
    // For an unknown person the result keeps its default fields, without the "NÃO DEFINIDO" texts.
    if (!consulta.Proximo())
        return r;
    const auto texto = [&](int i) { return consulta.Valor(i).toString().trimmed(); };
    r.Nome = texto(0);
    // The CPF wins; the CNPJ is used only when the CPF is empty or null.
    const QString documento = !texto(1).isEmpty() ? texto(1) : texto(2);
    r.Documento = documento.isEmpty() ? QStringLiteral("<NÃO DEFINIDO>") : DocumentoMascarado(documento);
    r.RG = texto(3).isEmpty() ? QStringLiteral("NÃO DEFINIDO") : texto(3);
    r.Endereco = texto(4);
    r.Numero = texto(5);
    r.Bairro = texto(6);
    r.Municipio = texto(7);
    r.UF = texto(8);
    const QString cep = texto(9);
    // "12345678" becomes "12.345-678"; a CEP of another length is shown as stored.
    r.CEP = cep.size() == 8 ? responsavelAcordo::Mascara(cep, QStringLiteral(".-"), {2, 3, 3}) : cep;
    r.Telefone = texto(10);
    r.Email = texto(11);
    return r;
}
