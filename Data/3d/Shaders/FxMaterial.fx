// Spell effects: their base map drawn unlit, as bright as it is painted, its
// alpha kept for the blending the mesh's alpha property asks (mixed over the
// scene, or added to it for glows), both faces drawn.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 g_vModulateColor = {1, 1, 1, 1};
texture BaseMap < string NTM = "base"; >;

vertexshader FxVS(vec3 aPosition : POSITION, vec2 aUV : TEXCOORD0)
{
    out vec2 vUV;
    out float vFogDepth;
    void main()
    {
        vUV = aUV;
        gl_Position = WorldViewProj * vec4(aPosition, 1.0);
        vFogDepth = gl_Position.w;
    }
}

pixelshader FxPS
{
    in vec2 vUV;
    in float vFogDepth;
    out vec4 oColour;
    void main()
    {
        oColour = vec4(1.0);
#if HasBaseMap
        oColour = texture(BaseMap, vUV);
#endif
#if HasModulateColor
        oColour *= g_vModulateColor;
#endif
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique FxMaterial < string shadername = "FxMaterial"; >
{
    pass P0
    {
        ZEnable = true;
        CullMode = None;
        VertexShader = FxVS;
        PixelShader = FxPS;
    }
}
