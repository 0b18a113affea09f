// The level floor: a base map and a normal map (shader map 0) read from the
// texture set the material names, lit by the main light.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float4 g_vFogRange : FOGRANGE;
float4 g_vFogColor : FOGCOLOR;
float4 LightDir = {0, 0, -1, 0};
float4 LightColor = {1, 1, 1, 1};
float4 AmbientColor = {0.25, 0.25, 0.25, 1};
texture BaseMap < string NTM = "base"; >;
texture NormalMap < string NTM = "shader"; int NTMIndex = 0; >;
texture ShadowMap < string NTM = "shader"; int NTMIndex = 7; >;

#if NormalMapTexCoord && NbUVSets < 2
#error the normal map reads a second texture set the geometry lacks
#endif

#if NormalMapTexCoord
vertexshader GroundVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0, vec2 aNormalUV : TEXCOORD1)
#else
vertexshader GroundVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
#endif
{
    out vec3 vNormal;
    out vec2 vUV;
    out vec2 vNormalUV;
    out float vFogDepth;
    void main()
    {
        vNormal = mat3(World) * aNormal;
        vUV = aUV;
#if NormalMapTexCoord
        vNormalUV = aNormalUV;
#else
        vNormalUV = aUV;
#endif
        gl_Position = WorldViewProj * vec4(aPosition, 1.0);
        vFogDepth = gl_Position.w;
    }
}

pixelshader GroundPS
{
    in vec3 vNormal;
    in vec2 vUV;
    in vec2 vNormalUV;
    out vec4 oColour;
    in float vFogDepth;
    void main()
    {
        vec3 vN = normalize(vNormal);
#if HasShaderMap0
        vN = normalize(vN + (texture(NormalMap, vNormalUV).xyz * 2.0 - 1.0));
#endif
        float fLight = max(dot(vN, -LightDir.xyz), 0.0);
        vec4 vBase = vec4(1.0);
#if HasBaseMap
        vBase = texture(BaseMap, vUV);
#endif
        oColour = vBase * (AmbientColor + LightColor * fLight);
        // Linear fog over the range the renderer gives (start, end).
        float fFog = g_vFogRange.y > g_vFogRange.x
                         ? clamp((vFogDepth - g_vFogRange.x) / (g_vFogRange.y - g_vFogRange.x), 0.0, 1.0)
                         : 0.0;
        oColour.rgb = mix(oColour.rgb, g_vFogColor.rgb, fFog);
    }
}

technique GroundMaterial < string classname = "GroundMaterial"; string shadername = "GroundMaterial"; >
{
    pass P0
    {
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = CCW;
        VertexShader = GroundVS;
        PixelShader = GroundPS;
    }
}
